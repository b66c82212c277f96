/*
 * Shows a tree of stock pools beside a grid with the chosen pool's members. The first FormShow
 * loads the pools into kwqrystockpool, builds and colours the tree, reads ContainMode and selects
 * the first node; tvStockListClick then turns the selection into a condition and queries the
 * members. Member rows pass through three sets: kwqrybase takes the answer, kwqrylocaldata keeps
 * it unfiltered and kwtrqrybase feeds the grid. btnQueryClick filters locally by refilling
 * kwqrybase from kwqrylocaldata and deleting rows, so a pool must be loaded before it;
 * btnReflushClick runs the two in turn.
 */
#include "orders/queries/frmstockpool.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/dbtreeview.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/forms/baseform.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridprint.h"
#include "framework/ui/pickers/kwbcstockcode.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QStandardItem>
#include <QStandardItemModel>

namespace orders {

namespace {

// The member fields; those without a title stay hidden and out of the chooser.
const TDataGridColumn kColumns[] = {
    {"l_date", kwfield::ftString, 0, "日期"},
    {"vc_report_code", kwfield::ftString, 0, "证券代码"},
    {"vc_stock_name", kwfield::ftString, 0, "证券名称"},
    {"vc_market_name", kwfield::ftString, 0, "交易市场"},
    {"vc_fund_name", kwfield::ftString, 0, "所属基金"},
    {"vc_stocktype_name", kwfield::ftString, 0, "证券类别"},
    {"vc_memo", kwfield::ftString, 0, "备注"},
    {"pooltype", kwfield::ftString, 0, "", "", 0, false},
    {"c_stock_type", kwfield::ftString, 0, "", "", 0, false},
    {"vc_inter_code", kwfield::ftString, 0, "", "", 0, false},
};

// Appends the code of each direct child of No, followed at once by that child's own subtree. Every
// call scans the whole of Pools, so the rows may come in any order. A row that names itself as its
// parent is skipped.
void AddChildren(const std::vector<TPoolRow>& Pools, qint64 No, QString& Codes, int Depth)
{
    // Depth is 0 for the children of the chosen pool. Two pools that name each other as parent
    // would otherwise recurse without end; up to the limit their codes are repeated, which does
    // not change what an in (...) list matches.
    if (Depth > 64)
        return;  // a cycle in the rows ends the walk
    for (const TPoolRow& p : Pools)
        if (p.Parent == No && p.No != No) {
            Codes += QLatin1Char(',') + p.Code;
            AddChildren(Pools, p.No, Codes, Depth + 1);
        }
}

// The members' rows in the colour of their pool's type, unless selected or focused.
class TPoolMemberDelegate : public TDetailPaneDelegate {
public:
    explicit TPoolMemberDelegate(TfrmStockPool* pane) : TDetailPaneDelegate(pane) { }

protected:
    // Changes only a copy of the style option, so the colour does not carry over to other cells. A
    // selected or focused cell keeps the palette it came with.
    void PaintField(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& index, const QColor& fill) const override
    {
        QStyleOptionViewItem option = o;
        try {
            TKWTreeQry* tree = pane_->kwtrqrybase;
            if (!(o.state & (QStyle::State_Selected | QStyle::State_HasFocus)))
                if (const TjwTreeField* type = tree->FindField(QStringLiteral("pooltype")))
                    option.palette.setColor(QPalette::Text, PoolTypeColour(tree->TextAt(index.row(), type->Index).left(1)));
        } catch (const std::exception&) {
            // Colouring never stops a paint.
        }
        TDetailPaneDelegate::PaintField(p, option, index, fill);
    }
};

}  // namespace

// The whole text is compared, with case, so "X1" gives black; the member delegate therefore passes
// just the first character.
QColor PoolTypeColour(const QString& Type)
{
    if (Type == QLatin1String("X"))
        return QColor(128, 128, 0);
    if (Type == QLatin1String("Y"))
        return QColor(Qt::red);
    return QColor(Qt::black);
}

// No has to be among Pools, since its code opens the text and each later code follows a comma.
// With pools 1 (code 10), 2 (code 11, parent 1), 3 (code 12, parent 1) and 4 (code 13, parent 2),
// No 1 gives "10,11,13,12".
QString CollectChildCodes(const std::vector<TPoolRow>& Pools, qint64 No)
{
    QString codes;
    for (const TPoolRow& p : Pools)
        if (p.No == No)
            codes = p.Code;
    AddChildren(Pools, No, codes, 0);
    return codes;
}

// Commas go round both texts so that part of an item cannot match: in ",1,12," type 2 is looked
// for as ",2," and not found, while 12 is found as ",12,". A space after a comma in Chosen would
// prevent the match.
bool PoolTypeChosen(const QString& Chosen, const QString& Type)
{
    return (QLatin1Char(',') + Chosen + QLatin1Char(',')).contains(QLatin1Char(',') + Type + QLatin1Char(','));
}

TfrmStockPool::TfrmStockPool(QWidget* owner) : TfrmMainDetailBase(owner)
{
    setupUi();
}

// Closes in the same order as tvStockListClick: kwtrqrybase first, then kwqrybase.
TfrmStockPool::~TfrmStockPool()
{
    kwtrqrybase->Close();
    kwqrybase->Close();
}

void TfrmStockPool::setupUi()
{
    setObjectName(QStringLiteral("frmStockPool"));
    SetCaption(QStringLiteral("股票池查询"));
    resize(1000, 600);
    MinLoadInterval = 0;
    btnQuery->setText(QStringLiteral("查询"));
    btnReflush->setText(QStringLiteral("刷新"));
    auto* bar = static_cast<QBoxLayout*>(pnl1->layout());
    bcstckcdQuery = new TBcStockCode(pnl1);
    bcstckcdQuery->setObjectName(QStringLiteral("bcstckcdQuery"));
    bcstckcdQuery->SetSearchBtnVisible(false);
    bcstckcdQuery->setFixedWidth(260);
    auto* typeLabel = new QLabel(QStringLiteral("证券类别:"), pnl1);
    kwccomtype = new Tkwcheckcombo(pnl1);
    kwccomtype->setObjectName(QStringLiteral("kwccomtype"));
    kwccomtype->setFixedWidth(160);
    QStringList types;
    // A failing stock type cache costs only the choices of the type filter: the list stays empty
    // and the window still opens.
    try {
        TMemStoreRef<IStockType> cache("StockType");
        cache->FillStockTypes(types, QString());
    } catch (const std::exception&) {
        types.clear();
    }
    types.removeDuplicates();
    kwccomtype->SetItems(types);
    if (bar) {
        bar->insertWidget(0, bcstckcdQuery);
        bar->insertWidget(1, typeLabel);
        bar->insertWidget(2, kwccomtype);
    }
    // These edits are hidden at once and serve as holders for the chosen pool's name, type and
    // parent name, which tvStockListClick sets.
    const auto edit = [this](QLineEdit*& e, const char* name) {
        e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        e->hide();
    };
    edit(lbledtName, "lbledtName");
    edit(lbledtType, "lbledtType");
    edit(lbledtParent, "lbledtParent");

    kwqrystockpool = new TKWQuery(this);
    kwqrystockpool->setObjectName(QStringLiteral("kwqrystockpool"));
    kwqrystockpool->SetQueryName(QStringLiteral("StockPool001"));
    kwqrylocaldata = new TKwDataSet(this);
    kwqrylocaldata->setObjectName(QStringLiteral("kwqrylocaldata"));

    // The pool tree left of the member grid.
    auto* client = static_cast<QBoxLayout*>(pnlClient->layout());
    // The tree is created as a child of the splitter and so takes index 0. The grid leaves its old
    // layout and becomes index 1, which gets the stretch, so a wider window widens the grid rather
    // than the tree.
    auto* split = new QSplitter(pnlClient);
    tvStockList = new TDBTreeView(split);
    tvStockList->setObjectName(QStringLiteral("tvStockList"));
    tvStockList->ReadOnly = true;
    tvStockList->SetRootID(-999);
    tvStockList->SetIDField(QStringLiteral("no"));
    tvStockList->SetParentIDField(QStringLiteral("parentno"));
    tvStockList->SetDisplayField(QStringLiteral("name"));
    tvStockList->SetBuildMethod(TBuildMethod::bmFilter);
    tvStockList->setSelectionBehavior(QAbstractItemView::SelectRows);
    client->removeWidget(DBGridEh1);
    split->addWidget(DBGridEh1);
    split->setStretchFactor(1, 1);
    client->insertWidget(0, split, 1);
    connect(tvStockList, &QTreeView::clicked, this, [this] { tvStockListClick(); });

    kwqrybase->SetCheckFieldExist(false);
    kwqrybase->SetQueryName(QStringLiteral("StockPool002"));
    AddQueryColumns(kColumns);
    // The hidden columns still carry data the code reads: pooltype for the delegate, c_stock_type
    // and vc_inter_code for btnQueryClick.
    for (const TDataGridColumn& c : kColumns)
        if (!c.shown)
            SetColumnShown(QString::fromLatin1(c.field), false, false);
    kwtrqrybasetheLayerField->DisplayLabel = QStringLiteral(" ");
    BuildFlatTree();
    DBGridEh1->setItemDelegate(new TPoolMemberDelegate(this));
    // An empty date or a 0 is shown as blank instead of being formatted.
    kwtrqrybase->FieldByName(u"l_date"_qs).OnGetText = [](int, const QString& own) {
        return own.isEmpty() || own == QLatin1String("0") ? QString() : FormatIntDateText(own);
    };
    DBGridEh1->setColumnWidth(0, 8);
    auto* footer = new TGridFooter(DBGridEh1, pnlClient);
    client->insertWidget(1, footer);
    // Has to answer for a closed set and for columns outside the fields, hence the guard; column 0
    // gets no text either. The count is that of kwtrqrybase, so it follows the filter: with 5
    // members left it reads "共5条".
    footer->CellText = [this](int logical) {
        if (!kwtrqrybase->Active() || logical <= 0 || logical >= kwtrqrybase->FieldCount())
            return QString();
        const QString name = kwtrqrybase->Fields(logical).FieldName;
        if (IsField(name, "l_date"))
            return QStringLiteral("合  计：");
        if (IsField(name, "vc_stock_name"))
            return QStringLiteral("  共") + QString::number(kwtrqrybase->RecordCount()) + QStringLiteral("条");
        return QString();
    };
    TDBGridEhFeatures::Of(DBGridEh1)->FooterRowCount = 1;
    connect(btnQuery, &QAbstractButton::clicked, this, [this] { btnQueryClick(); });
    connect(btnReflush, &QAbstractButton::clicked, this, [this] { btnReflushClick(); });
    connect(btnPrint, &QAbstractButton::clicked, this, [this] { btnPrintClick(); });
}

// The load runs once per window. shown_ is set before it, so a failed load is reported and not
// tried again on the next show.
void TfrmStockPool::FormShow()
{
    TfrmMainDetailBase::FormShow();
    if (shown_)
        return;
    shown_ = true;
    try {
        kwqrystockpool->Close();
        kwqrystockpool->SetQueryCondition(QString());
        kwqrystockpool->Open();
        tvStockList->SetDataSource(kwqrystockpool);
        tvStockList->RebuildTree(false);
        tvStockList->expandAll();
        ColourTree();
        TKWQuery contain;
        contain.SetSyncReq(true);
        contain.SetSQLText(QStringLiteral("select u.c_contain  from  tdimensionclass u  where u.c_dimension_code='5' "));
        contain.Open();
        // Without rows the mode stays "0"; with several rows the last one wins. It has to be known
        // before the tvStockListClick below, which uses it to decide whether sub-pools count.
        ContainMode = QStringLiteral("0");
        for (contain.First(); !contain.Eof(); contain.Next())
            ContainMode = contain.Fields(0).AsString().trimmed();
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
    tvStockList->setFocus();
    if (QStandardItem* first = tvStockList->TreeModel()->item(0))
        tvStockList->SelectNode(first);
    // QTreeView sends clicked for the mouse, so a node selected in code needs this call to load
    // its members. If the pool query could not be opened, the call returns at its guards.
    tvStockListClick();
}

// Has to run after RebuildTree, because it asks the tree for the node of each pool number. Rows
// without a node are passed over.
void TfrmStockPool::ColourTree()
{
    QStandardItemModel* model = tvStockList->TreeModel();
    const int noIx = kwqrystockpool->FieldByName(u"no"_qs).Index();
    const int typeIx = kwqrystockpool->FieldByName(u"pooltype"_qs).Index();
    for (int r = 0; r < kwqrystockpool->RecordCount(); ++r) {
        QStandardItem* node = tvStockList->NodeOf(kwqrystockpool->ValueAt(r, noIx).toLongLong());
        if (!node || !model)
            continue;
        const QString type = kwqrystockpool->ValueAt(r, typeIx).toString();
        node->setForeground(PoolTypeColour(type));
    }
}

// Locate makes the selected pool the current row of kwqrystockpool, so the field reads after it
// concern that pool. With no selection or no open pool query nothing changes.
void TfrmStockPool::tvStockListClick()
{
    bool ok = false;
    const qint64 no = tvStockList->SelectedID(&ok);
    if (!ok || !kwqrystockpool->Active() || !kwqrystockpool->Locate(u"no"_qs, no))
        return;
    const QString code = kwqrystockpool->FieldByName(u"code"_qs).AsString();
    const qint64 parent = kwqrystockpool->FieldByName(u"parentno"_qs).AsInteger();
    lbledtName->setText(kwqrystockpool->FieldByName(u"name"_qs).AsString());
    lbledtType->setText(kwqrystockpool->FieldByName(u"pooltypename"_qs).AsString());
    std::vector<TPoolRow> pools;
    const int noIx = kwqrystockpool->FieldByName(u"no"_qs).Index(),
              parentIx = kwqrystockpool->FieldByName(u"parentno"_qs).Index(),
              codeIx = kwqrystockpool->FieldByName(u"code"_qs).Index(),
              nameIx = kwqrystockpool->FieldByName(u"name"_qs).Index();
    lbledtParent->clear();
    // One pass does two jobs: it gathers the rows for CollectChildCodes and looks for the parent's
    // name. A pool whose parent number has no row keeps the cleared text.
    for (int r = 0; r < kwqrystockpool->RecordCount(); ++r) {
        const qint64 id = kwqrystockpool->ValueAt(r, noIx).toLongLong();
        pools.push_back(
            {id, kwqrystockpool->ValueAt(r, parentIx).toLongLong(), kwqrystockpool->ValueAt(r, codeIx).toString()});
        if (id == parent)
            lbledtParent->setText(kwqrystockpool->ValueAt(r, nameIx).toString());
    }
    bool numeric = false;
    // The code goes into the condition as a bare number, so one that is not a whole number ends
    // the method here, with the name and type already updated and the member grid left as it was.
    code.toLongLong(&numeric);
    if (!numeric)
        return;
    QString condition;
    // Only "1" brings in the sub-pools. For code 10 with sub-pools 11 and 12 the condition is then
    // l_serial_id in (10,11,12); in any other mode it is l_serial_id=10.
    if (ContainMode != QLatin1String("1")) {
        CodeList = code;
        condition = QStringLiteral("  l_serial_id=") + code;
    } else {
        CodeList = CollectChildCodes(pools, no);
        condition = QStringLiteral("  l_serial_id in (") + CodeList + QStringLiteral(")");
    }
    try {
        // kwtrqrybase closes first and opens last, so it is not open while kwqrybase gets its new
        // rows.
        kwtrqrybase->Close();
        kwqrybase->Close();
        kwqrybase->SetQueryCondition(condition);
        kwqrybase->Open();
        // Taken before any filter is applied, because btnQueryClick starts from this set.
        kwqrylocaldata->SetData(kwqrybase->GetData());
        kwtrqrybase->Open();
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
    DBGridEh1->setFocus();
}

// Sends no new member query. Each run starts from the full member set, so a second search replaces
// the first filter instead of narrowing its result.
void TfrmStockPool::btnQueryClick()
{
    if (!kwqrybase->Active() || !kwqrylocaldata->Active())
        return;
    kwtrqrybase->BeginUpdate();
    try {
        kwtrqrybase->Close();
        kwqrybase->SetData(kwqrylocaldata->GetData());
        // The code is compared as a value, never put into a filter expression.
        const QString code = bcstckcdQuery->GetInterCode().trimmed();
        const QString chosen = kwccomtype->GetCheckedValues().trimmed();
        const int codeIx = kwqrybase->FieldByName(u"vc_inter_code"_qs).Index();
        const int typeIx = kwqrybase->FieldByName(u"c_stock_type"_qs).Index();
        // Runs from the last row to the first, because a deletion shifts only the rows after it,
        // which are already done. ValueAt counts rows from 0 and SetRecNo from 1: of 5 rows the
        // first one tested is row 4, which is record 5.
        for (int r = kwqrybase->RecordCount() - 1; r >= 0; --r) {
            // An empty filter lets every row pass; a row stays only when it passes both filters.
            const bool keepCode = code.isEmpty() || kwqrybase->ValueAt(r, codeIx).toString() == code;
            const bool keepType = chosen.isEmpty() || PoolTypeChosen(chosen, kwqrybase->ValueAt(r, typeIx).toString());
            if (!keepCode || !keepType) {
                kwqrybase->SetRecNo(r + 1);
                kwqrybase->Delete();
            }
        }
        kwtrqrybase->Open();
        kwtrqrybase->First();
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
    // Stands after the catch so that BeginUpdate is matched after a failure too.
    kwtrqrybase->EndUpdate();
}

// The current security's code is noted first, because the reload replaces the rows, and looked up
// last, because btnQueryClick jumps to the first row.
void TfrmStockPool::btnReflushClick()
{
    bool ok = false;
    tvStockList->SelectedID(&ok);
    if (!ok)
        return;
    const QString current = kwtrqrybase->Active() && !kwtrqrybase->IsEmpty()
                                ? kwtrqrybase->FieldByName(u"vc_report_code"_qs).AsString()
                                : QString();
    tvStockListClick();
    btnQueryClick();
    if (!current.isEmpty() && kwtrqrybase->Active())
        kwtrqrybase->Locate(u"vc_report_code"_qs, current);
}

void TfrmStockPool::btnPrintClick()
{
    // Without a current node the index is invalid and its text empty, so the title ends in empty
    // brackets.
    const QModelIndex i = tvStockList->currentIndex();
    PrintDBGridEh1->Title = QStringList{QStringLiteral("股票池查询(") + i.data().toString() + QStringLiteral(")")};
    // A failing name lookup leaves the printed-by text empty and does not stop the printing.
    try {
        PrintDBGridEh1->SetPrintedBy(CachedOperatorName());
    } catch (const std::exception&) {
        PrintDBGridEh1->SetPrintedBy(QString());
    }
    PrintDBGridEh1->PrintWithDialog(this);
}

}  // namespace orders
