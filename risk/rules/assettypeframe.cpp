/*
 * Lets the user choose which security classes, asset classes, special calculations and single
 * securities a rule counts, and whether each is added or subtracted. Every choice is one
 * bar-separated text of name, direction text, category, direction code, value and parameter type,
 * and the list boxes hold these texts as their only store. The frame is filled by Setup, then
 * takes stored rows through ApplyParamRow, and PruneItems drops what is not counted. Its button
 * copies the state into a TfrmAssetChoice and takes the counted items back on OK. BuildParamSql
 * finally turns them into inserts.
 */
#include "risk/rules/assettypeframe.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/kwlistbox.h"
#include "framework/ui/forms/kwforms.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "risk/dimensions/riskhelpers.h"
#include "risk/rules/riskscope.h"

#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace risk {

namespace {

// Dictionary numbers AvailableItems reads for the digits 2 and 4.
constexpr int kAssetClasses = 10036;
constexpr int kSpecialCalcs = 11020;
const QString kStockClass = QStringLiteral("证券类别");
const QString kAssetClass = QStringLiteral("资产类别");
const QString kSpecialCalc = QStringLiteral("特殊计算");
const QString kSpecialStock = QStringLiteral("特殊证券");

// Parts count from 0, and a missing part reads as empty. A name containing a bar would shift every
// part behind it.
QString Field(const QString& Item, int Index)
{
    return Item.section(QLatin1Char('|'), Index, Index);
}

// Goes by the direction code in part 3, not by the text shown in part 1. Code 0, an empty code and
// anything unknown count as not chosen.
bool Counted(const QString& Item)
{
    const QString d = Field(Item, 3);
    return d == QLatin1String("1") || d == QLatin1String("2");
}

// Rebuilds the whole item so that the shown text and the code cannot drift apart: X|不计算|资产类别|0|5|2
// with direction 1 becomes X|加上|资产类别|1|5|2.
QString WithDirection(const QString& Item, const QString& Direction)
{
    return AssetItem(Field(Item, 0), Direction, Field(Item, 2), Field(Item, 4), Field(Item, 5));
}

QStringList ListItems(const TKwListBox* List)
{
    QStringList out;
    for (int i = 0; i < List->count(); ++i)
        out << List->item(i)->text();
    return out;
}

void FillList(TKwListBox* List, const QStringList& Items)
{
    List->clear();
    List->addItems(Items);
}

// The dialog's item for the frame's item of the same value and type takes its direction.
void CopyDirections(TKwListBox* List, const QStringList& FrameItems)
{
    // Keyed once: 500 classes against 300 counted items compared field by field took the
    // dialog 100 ms. A later item of the same key wins, as it did.
    QHash<QString, QString> direction;
    // The key joins value and parameter type, because the same value can occur under different
    // types, say a security class and an asset class both numbered 1.
    for (const QString& f : FrameItems)
        direction.insert(Field(f, 4) + QLatin1Char('|') + Field(f, 5), Field(f, 3));
    for (int i = 0; i < List->count(); ++i) {
        const QString item = List->item(i)->text();
        // An item the frame does not hold keeps the direction it was filled with, which is 0 for
        // fresh items.
        const auto d = direction.constFind(Field(item, 4) + QLatin1Char('|') + Field(item, 5));
        if (d != direction.constEnd())
            List->item(i)->setText(WithDirection(item, *d));
    }
}

QStringList CountedOf(const QStringList& Items)
{
    QStringList out;
    for (const QString& i : Items)
        if (Counted(i))
            out << i;
    return out;
}

// The two sections show the first two parts of an item; the other four travel along in its text
// for the code to read.
TKwListBox* DirectionList(QWidget* Page, const char* Name)
{
    auto* l = new QVBoxLayout(Page);
    auto* list = new TKwListBox(Page);
    list->setObjectName(QString::fromLatin1(Name));
    list->SetSections({{QStringLiteral("名称"), 200}, {QStringLiteral("计算方向"), 60}});
    l->addWidget(list);
    l->addWidget(new QLabel(QStringLiteral("双击记录更改计算方向"), Page));
    return list;
}

// The grid's columns; the codes beside the name stay in the rows for the look-ups. The
// direction column carries the internal code; it shows its special security's direction.
const TDataGridColumn kStockColumns[] = {
    {.field = "vc_stock_name", .title = "证券名称"},
    {.field = "vc_report_code", .title = "证券代码"},
    {.field = "c_market_no", .shown = false},
    {.field = "vc_inter_code", .title = "证券内码", .shown = false},
    {.field = "vc_international_code", .title = "ISIN", .shown = false},
    {.field = "vc_ric_code", .title = "RIC", .shown = false},
    {.field = "vc_sedol_code", .title = "SEDOL", .shown = false},
    {.field = "vc_cusip_code", .title = "CUSIP", .shown = false},
    {.field = "vc_bloomberg_code", .title = "Bloomberg", .shown = false},
    {.field = "vc_operate_mode", .title = "计算方向"},
};

}  // namespace

// The empty result for an unknown code matters: ApplyParamRow uses it to recognise a row it should
// skip.
QString DirectionText(const QString& Direction)
{
    if (Direction == QLatin1String("0"))
        return QStringLiteral("不计算");
    if (Direction == QLatin1String("1"))
        return QStringLiteral("加上");
    if (Direction == QLatin1String("2"))
        return QStringLiteral("减去");
    return QString();
}

// The one place that fixes the order of the six parts. Field indexes used elsewhere depend on it:
// 3 is the direction code, 4 the value and 5 the parameter type.
QString AssetItem(const QString& Name, const QString& Direction, const QString& Category, const QString& Value,
                  const QString& ParamType)
{
    return QStringList{Name, DirectionText(Direction), Category, Direction, Value, ParamType}.join(QLatin1Char('|'));
}

// Goes from 0 to 1 to 2 and back to 0. A code that is not a number reads as 0 and so becomes 1.
QString CycleDirection(const QString& Item)
{
    const int next = (Field(Item, 3).toInt() + 1) % 3;
    return WithDirection(Item, QString::number(next));
}

TAssetTypeInputFrame::TAssetTypeInputFrame(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AssetTypeInputFrame"));
    auto* root = new QVBoxLayout(this);
    ListBoxAsset = new TKwListBox(this);
    ListBoxAsset->setObjectName(QStringLiteral("ListBoxAsset"));
    ListBoxAsset->SetSections({{kAssetClass, 110}, {QStringLiteral("计算方向"), 60}, {QStringLiteral("资产大类"), 80}});
    btnChoice = new QPushButton(QStringLiteral("选择"), this);
    btnChoice->setObjectName(QStringLiteral("btnChoice"));
    root->addWidget(ListBoxAsset, 1);
    root->addWidget(btnChoice, 0, Qt::AlignRight);
    connect(btnChoice, &QPushButton::clicked, this, &TAssetTypeInputFrame::btnChoiceClick);
}

// Offers all items of one category digit, each with direction 0: 1 gives security classes, 2 asset
// classes and 4 special calculations. Any other digit gives an empty list; digit 5, the single
// securities, has no list to offer.
QStringList TAssetTypeInputFrame::AvailableItems(QChar Category) const
{
    QStringList raw, out;
    if (Category == QLatin1Char('1')) {
        TMemStoreRef<IStockType> types("StockType");
        types->FillStockTypes(raw, QString());
        QSet<QString> seen;
        for (const QString& t : raw) {
            const QString code = Field(t, 0);
            if (seen.contains(code))
                continue;  // a class of several markets once
            seen.insert(code);
            // An empty AllowedStockTypes sets no limit and lets every class through.
            if (AllowedStockTypes.isEmpty() || AllowedStockTypes.contains(code))
                out << AssetItem(Field(t, 1), QStringLiteral("0"), kStockClass, code, QStringLiteral("C"));
        }
        return out;
    }
    const bool assets = Category == QLatin1Char('2');
    if (!assets && Category != QLatin1Char('4'))
        return out;
    TMemStoreRef<IDictionary> dictionary("Dictionary");
    dictionary->FillItems(raw, assets ? kAssetClasses : kSpecialCalcs);
    for (const QString& d : raw) {
        const QString code = Field(d, 0);
        // These two codes are held back for asset classes alone; a special calculation with the
        // same code still appears.
        if (assets && (code == QLatin1String("6") || code == QLatin1String("8")))
            continue;
        // Setup does not set ExcludedCalcs, so it has to be filled beforehand if the frame's first
        // list is to respect it.
        if (!assets && !ExcludedCalcs.isEmpty() && IsCodeInList(code, ExcludedCalcs))
            continue;
        out << AssetItem(Field(d, 1), QStringLiteral("0"), assets ? kAssetClass : kSpecialCalc, code,
                         assets ? QStringLiteral("2") : QStringLiteral("D"));
    }
    return out;
}

void TAssetTypeInputFrame::Setup(const QString& AllowedTypes, const QString& CategoryDigits)
{
    // Both fields are stored before the loop, because AvailableItems reads the allowed types, and
    // btnChoiceClick needs the digits later.
    AllowedStockTypes = AllowedTypes;
    Categories = CategoryDigits;
    QStringList items;
    // The order of the list is fixed here, whatever the order of the digits: 42 still puts asset
    // classes before calculations. SetItems replaces the old content, so directions applied before
    // Setup are lost.
    for (QChar c : {QLatin1Char('1'), QLatin1Char('2'), QLatin1Char('4')})
        if (Categories.contains(c))
            items << AvailableItems(c);
    SetItems(items);
}

// Takes over one stored parameter row. It has to run after Setup, since ordinary types only change
// the direction of an item already in the list; a value that is not offered is passed over without
// a message.
void TAssetTypeInputFrame::ApplyParamRow(const QString& Value, const QString& ParamType, const QString& Direction)
{
    if (DirectionText(Direction).isEmpty())
        return;
    if (ParamType != QLatin1String("B")) {
        for (int i = 0; i < ListBoxAsset->count(); ++i) {
            const QString item = ListBoxAsset->item(i)->text();
            if (Field(item, 4) == Value && Field(item, 5) == ParamType)
                ListBoxAsset->item(i)->setText(WithDirection(item, Direction));
        }
        return;
    }
    // Single securities are not in the list beforehand, so each row adds one, named by look-up. A
    // code without a name is skipped. No check for an existing entry is made, so every security
    // should be handed over once.
    QString name;
    GetStockName(Value, name);
    if (!name.isEmpty())
        ListBoxAsset->addItem(AssetItem(name, Direction, kSpecialStock, Value, QStringLiteral("B")));
}

// Mode 0 empties the list; any other mode keeps the items that are added or subtracted. Called
// before the stored rows are applied, it would leave them nothing to match.
void TAssetTypeInputFrame::PruneItems(int Mode)
{
    SetItems(Mode == 0 ? QStringList() : CountedOf(Items()));
}

bool TAssetTypeInputFrame::HasCountedItems() const
{
    return !CountedOf(Items()).isEmpty();
}

// Writes one insert for each counted item, in list order. The rows are joined without a separator,
// so whatever must stand between them has to come from FormatParamInsert. With nothing counted Out
// becomes empty, and earlier content is replaced in every case.
void TAssetTypeInputFrame::BuildParamSql(const QString& SerialNo, QString& Out) const
{
    QStringList rows;
    for (const QString& item : CountedOf(Items())) {
        QString row;
        FormatParamInsert(SerialNo, Field(item, 5), Field(item, 4), Field(item, 3), QString(), row);
        rows << row;
    }
    Out = rows.join(QString());
}

QStringList TAssetTypeInputFrame::Items() const
{
    return ListItems(ListBoxAsset);
}

void TAssetTypeInputFrame::SetItems(const QStringList& Items)
{
    FillList(ListBoxAsset, Items);
}

void TAssetTypeInputFrame::btnChoiceClick()
{
    TfrmAssetChoice dlg;
    const QStringList mine = Items();
    // One table pairs each digit with its page and list, and serves both ways: filling the dialog
    // before it runs and collecting the choice afterwards.
    const struct {
        QChar digit;
        QWidget* page;
        TKwListBox* list;
    } tabs[] = {{QLatin1Char('1'), dlg.tsStockType, dlg.lstStockType},
                {QLatin1Char('2'), dlg.tsAssetType, dlg.lstAssetType},
                {QLatin1Char('4'), dlg.tsCalc, dlg.ListBoxAsset}};
    for (const auto& t : tabs) {
        const bool shown = Categories.contains(t.digit);
        dlg.pgcMain->setTabVisible(dlg.pgcMain->indexOf(t.page), shown);
        if (shown) {
            // The dialog starts from the full offer, not from the frame's items, since after an
            // earlier OK the frame holds only counted ones. The frame's directions are then laid
            // over it.
            FillList(t.list, AvailableItems(t.digit));
            CopyDirections(t.list, mine);
        }
    }
    dlg.pgcMain->setTabVisible(dlg.pgcMain->indexOf(dlg.tsSpecial), Categories.contains(QLatin1Char('5')));
    // Taken over even when the special page is hidden, so single securities already in the frame
    // survive an OK.
    for (const QString& item : mine)
        if (Field(item, 5) == QLatin1String("B"))
            dlg.SpecialStocks << item;
    // The grid reads its rows from the database by the codes in SpecialStocks, so it can be loaded
    // only once that list is complete.
    dlg.RefreshStocks();
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Built from scratch and stored only after OK, so a cancelled dialog leaves the frame
    // untouched. Items at direction 0 do not come back.
    QStringList chosen;
    for (const auto& t : tabs)
        if (Categories.contains(t.digit))
            chosen << CountedOf(ListItems(t.list));
    chosen << CountedOf(dlg.SpecialStocks);
    SetItems(chosen);
}

// Three pages are lists whose items cycle through the directions; the fourth is a grid of single
// securities. The grid shows database rows, while the choice itself lives in SpecialStocks.
TfrmAssetChoice::TfrmAssetChoice(QWidget* parent) : TKwForm(parent)
{
    setObjectName(QStringLiteral("frmAssetChoice"));
    SetCaption(QStringLiteral("资产类别选择"));
    auto* root = new QVBoxLayout(Client());
    pgcMain = new QTabWidget(Client());
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    const auto page = [&](const char* name, const QString& caption) {
        // Made without a parent, because addTab hands the page over to the tab widget.
        auto* p = new QWidget;
        p->setObjectName(QString::fromLatin1(name));
        pgcMain->addTab(p, caption);
        return p;
    };
    tsStockType = page("tsStockType", kStockClass);
    lstStockType = DirectionList(tsStockType, "lstStockType");
    tsAssetType = page("tsAssetType", kAssetClass);
    lstAssetType = DirectionList(tsAssetType, "lstAssetType");
    tsCalc = page("tsCalc", kSpecialCalc);
    ListBoxAsset = DirectionList(tsCalc, "ListBoxAsset");
    tsSpecial = page("tsSpecial", kSpecialStock);
    auto* special = new QVBoxLayout(tsSpecial);
    auto* top = new QHBoxLayout;
    fmStockCode = new TBcStockCode(tsSpecial);
    fmStockCode->setObjectName(QStringLiteral("fmStockCode"));
    fmStockCode->SetCaptionCode(QStringLiteral("证券代码"));
    fmStockCode->SetCaptionName(QStringLiteral("证券名称"));
    btnAdd = new QPushButton(QStringLiteral("增加"), tsSpecial);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnDelete = new QPushButton(QStringLiteral("删除"), tsSpecial);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    top->addWidget(fmStockCode, 1);
    top->addWidget(btnAdd);
    top->addWidget(btnDelete);
    special->addLayout(top);
    QryStock = new TKWQuery(this);
    QryStock->SetSyncReq(true);
    QryStock->setObjectName(QStringLiteral("QryStock"));
    GridStock = new QTableView(tsSpecial);
    GridStock->setObjectName(QStringLiteral("GridStock"));
    GridStock->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridStock->setSelectionMode(QAbstractItemView::ExtendedSelection);
    GridStock->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stockModel_ = new TDataGridModel(QryStock, this);
    stockModel_->SetShowByKind(false);
    // The direction is looked up in SpecialStocks when a cell is drawn, so the query never has to
    // be written to.
    stockModel_->Text = [this](int, const QString& Field, const QString& Value) -> std::optional<QString> {
        if (!IsField(Field, "VC_OPERATE_MODE"))
            return std::nullopt;
        return DirectionText(DirectionOf(Value));
    };
    stockModel_->CellColour = [this](int Row, const QString& Field) {
        if (!IsField(Field, "VC_OPERATE_MODE"))
            return QColor();
        // Raw is needed here: the cell's shown text is already the direction, while DirectionOf
        // wants the internal code beneath it. Added securities are red, all others dark green.
        return DirectionOf(stockModel_->Raw(Row, QLatin1StringView("vc_operate_mode"))) == QLatin1String("1")
                   ? QColor(Qt::red)
                   : QColor(Qt::darkGreen);
    };
    InstallColumns(GridStock, stockModel_, kStockColumns);
    GridStock->installEventFilter(this);
    special->addWidget(GridStock, 1);
    root->addWidget(pgcMain, 1);
    AddOkCancelRow(root, Client(), btnOK, btnCancel);
    // Starts hidden; btnChoiceClick sets the visibility of all four pages before the dialog is
    // shown.
    pgcMain->setTabVisible(pgcMain->indexOf(tsAssetType), false);
    pgcMain->setCurrentIndex(0);
    for (TKwListBox* l : {lstStockType, lstAssetType, ListBoxAsset})
        connect(l, &QListWidget::itemDoubleClicked, this, &TfrmAssetChoice::Cycle);
    // A special security is added or subtracted, never left uncounted.
    connect(GridStock, &QTableView::doubleClicked, this, &TfrmAssetChoice::ToggleStock);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmAssetChoice::btnAddClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmAssetChoice::btnDeleteClick);
    connect(btnOK, &QPushButton::clicked, this, [this] { accept(); });
}

void TfrmAssetChoice::Cycle(QListWidgetItem* Item)
{
    Item->setText(CycleDirection(Item->text()));
}

void TfrmAssetChoice::btnAddClick()
{
    // Does nothing when no security is entered or when its internal code is already listed, so a
    // code stands in the list once and an existing direction is not reset. A new security starts
    // as added, direction 1.
    const QString inter = fmStockCode->GetInterCode();
    if (inter.isEmpty())
        return;
    for (const QString& s : SpecialStocks)
        if (Field(s, 4) == inter)
            return;
    SpecialStocks << AssetItem(fmStockCode->GetStockName(), QStringLiteral("1"), kSpecialStock, inter, QStringLiteral("B"));
    RefreshStocks();
    fmStockCode->setFocus();
}

// Returns an empty text for a code not in the list, which DirectionText turns into a blank cell.
QString TfrmAssetChoice::DirectionOf(const QString& InterCode) const
{
    for (const QString& s : SpecialStocks)
        if (Field(s, 4) == InterCode)
            return Field(s, 3);
    return QString();
}

namespace {

// Uses the field's index in the dataset as the model's column, so it works although the internal
// code is not shown in the grid.
QString RowInterCode(const TDataGridModel* Model, int Row)
{
    TKwDataSet* ds = Model->DataSet();
    const int column = ds->FieldByName(QStringLiteral("vc_inter_code")).Index();
    return Model->index(Row, column).data().toString();
}

}  // namespace

void TfrmAssetChoice::ToggleStock(const QModelIndex& Index)
{
    if (!Index.isValid())
        return;
    const QString inter = RowInterCode(stockModel_, Index.row());
    // Direction 1 becomes 2 and anything else becomes 1, so the code never reaches 0 this way.
    for (QString& s : SpecialStocks)
        if (Field(s, 4) == inter)
            s = WithDirection(s, Field(s, 3) == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("1"));
    // RefreshStocks reopens the query beneath the model. Row and column are kept as a copy, and a
    // new index is made from them, so the user can go on toggling the same row.
    const QModelIndex kept = Index;
    RefreshStocks();
    GridStock->setCurrentIndex(stockModel_->index(kept.row(), kept.column()));
}

void TfrmAssetChoice::btnDeleteClick()
{
    // Without an open query there are no fields to read a code from.
    if (!QryStock->Active())
        return;
    QList<int> rows;
    for (const QModelIndex& i : GridStock->selectionModel()->selectedRows())
        rows << i.row();
    // With nothing selected, the current row stands in, so the button still works on the row the
    // cursor is in.
    if (rows.isEmpty() && GridStock->currentIndex().isValid())
        rows << GridStock->currentIndex().row();
    // The codes are gathered before anything is removed, because row numbers hold only as long as
    // the query stays as it is.
    QStringList gone;
    for (int r : rows)
        gone << RowInterCode(stockModel_, r);
    SpecialStocks.erase(std::remove_if(SpecialStocks.begin(), SpecialStocks.end(),
                                       [&](const QString& s) { return gone.contains(Field(s, 4)); }),
                        SpecialStocks.end());
    RefreshStocks();
}

// The Delete key in the grid acts as the delete button. Returning true ends the event there, so
// the table view does not handle it as well.
bool TfrmAssetChoice::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == GridStock && Event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Delete) {
        btnDeleteClick();
        return true;
    }
    return TKwForm::eventFilter(Watched, Event);
}

void TfrmAssetChoice::RefreshStocks()
{
    // The leading -1 keeps the list from being empty. BuildInListCondition gives an empty text for
    // no values, and the statement would then end in a bare where; this happens whenever the last
    // security is deleted.
    QStringList codes{QStringLiteral("-1")};
    for (const QString& s : SpecialStocks)
        codes << Field(s, 4);
    // The internal code is selected twice; its second copy, named vc_operate_mode, gives the
    // direction column a value to look up. More than 1000 codes are split into several lists by
    // BuildInListCondition.
    const QString sql = QStringLiteral("select vc_report_code, vc_stock_name, c_market_no, vc_inter_code, "
                                       "vc_international_code, vc_ric_code, vc_sedol_code, vc_cusip_code, "
                                       "vc_bloomberg_code, vc_inter_code as vc_operate_mode from tstockinfo where ") +
                        BuildInListCondition(QStringLiteral("vc_inter_code"), 2, codes);
    try {
        QryStock->Close();
        QryStock->SetSQLText(sql);
        QryStock->Open();
    } catch (const KwError& e) {
        // The statement goes to the debug log before the error is passed on with a heading.
        // SpecialStocks was changed by the caller before this point and is not rolled back.
        WriteDebugLog(sql);
        throw KwError(QStringLiteral("批量操作刷新证券列表出错:") + e.message());
    }
}

}  // namespace risk
