/*
 * Collects a list of securities and a set of ticked pools, then leaves both as strings for the
 * caller to read after an OK. StockLines is the master list: AddStock and RemoveStocks change it
 * and RefreshGrid rebuilds the visible table from it, so the table is never edited directly. The
 * pool tree is loaded once, on first show, and each node carries its tick state and serial as item
 * data. btnOKClick turns the ticked nodes into PoolSerials and closes the dialog. Adding and
 * deleting share all of this and differ by the adding_ flag.
 */
#include "risk/stockpool/frmmultistock.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/dbtreeview.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "risk/dimensions/riskhelpers.h"
#include "risk/stockpool/frmstockadd.h"
#include "risk/stockpool/frmstockpool.h"
#include "risk/stockpool/frmtradetypes.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace risk {

namespace {

// The tick state lives under this role and the visible check box mirrors it. StateOf reads this
// role alone, so change a tick through SetState, which writes both.
constexpr int kStateRole = Qt::UserRole + 20;
constexpr int kSerialRole = Qt::UserRole + 21;  // a pool node's serial
constexpr int kMemoCharacters = 200;

// Every node below Node in tree order, Node itself first.
void Walk(QStandardItem* Node, const std::function<void(QStandardItem*)>& Visit)
{
    // A parent is visited before its children and siblings in row order, which is what puts the
    // serials gathered by btnOKClick in tree order.
    Visit(Node);
    for (int r = 0; r < Node->rowCount(); ++r)
        Walk(Node->child(r), Visit);
}

}  // namespace

TfrmMultiStockBase::TfrmMultiStockBase(bool Adding, TfrmStockPool* Desk, QWidget* parent)
    : TKwForm(parent), adding_(Adding), desk_(Desk)
{
    const QString caption = Adding ? QStringLiteral("多股票池批量证券添加") : QStringLiteral("多股票池批量证券删除");
    setObjectName(Adding ? QStringLiteral("frmMultiStockAdd") : QStringLiteral("frmMultiStockDel"));
    SetCaption(caption);
    resize(760, 520);
    auto* root = new QVBoxLayout(Client());
    lblTitle = new QLabel(caption, Client());
    lblSummary = new QLabel(Adding ? QStringLiteral("将多只证券同时添加到选择的股票池中")
                                   : QStringLiteral("将多只证券同时从选择的股票池中删除"),
                            Client());
    root->addWidget(lblTitle);
    root->addWidget(lblSummary);
    auto* split = new QSplitter(Qt::Horizontal, Client());
    tvPool = new TDBTreeView(split);
    tvPool->setObjectName(QStringLiteral("tvPool"));
    tvPool->ReadOnly = true;
    auto* right = new QWidget(split);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* entry = new QHBoxLayout;
    fmStockCode = new TBcStockCode(right);
    fmStockCode->setObjectName(QStringLiteral("fmStockCode"));
    entry->addWidget(fmStockCode);
    // The remark field exists in the add dialog alone. When deleting, edtMemo stays nullptr, so
    // code shared by both dialogs has to test it or adding_ first.
    if (Adding) {
        entry->addWidget(new QLabel(QStringLiteral("备注:"), right));
        edtMemo = new QLineEdit(right);
        edtMemo->setObjectName(QStringLiteral("edtMemo"));
        edtMemo->setMaxLength(kMemoCharacters);
        entry->addWidget(edtMemo, 1);
    }
    btnAdd = new QPushButton(QStringLiteral("增加"), right);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnDelete = new QPushButton(QStringLiteral("删除"), right);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    entry->addWidget(btnAdd);
    entry->addWidget(btnDelete);
    rightLayout->addLayout(entry);
    DBStockList = new QTableWidget(0, Adding ? 4 : 3, right);
    DBStockList->setObjectName(QStringLiteral("DBStockList"));
    QStringList titles{QStringLiteral("证券代码"), QStringLiteral("证券名称")};
    if (Adding)
        titles << QStringLiteral("备注");
    titles << QStringLiteral("vc_inter_code");
    DBStockList->setHorizontalHeaderLabels(titles);
    // The last column holds the inter code, index 3 when adding and 2 when deleting. It is hidden
    // from the user, but RemoveStocks reads it to find the lines to drop, so it has to stay last.
    DBStockList->setColumnHidden(DBStockList->columnCount() - 1, true);
    DBStockList->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBStockList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBStockList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBStockList->setSortingEnabled(true);
    DBStockList->installEventFilter(this);
    rightLayout->addWidget(DBStockList, 1);
    memoSql = new QPlainTextEdit(right);
    memoSql->setObjectName(QStringLiteral("memoSql"));
    memoSql->setReadOnly(true);
    memoSql->hide();
    rightLayout->addWidget(memoSql);
    split->setStretchFactor(1, 1);
    root->addWidget(split, 1);
    // This call fills in btnOK and btnCancel, so it has to come before the connect on btnOK.
    AddOkCancelRow(root, Client(), btnOK, btnCancel);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { AddStock(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { RemoveStocks(); });
    if (edtMemo) {
        ApplyMemoRules(edtMemo, btnAdd);
        edtMemo->installEventFilter(this);
    }
    // Qt passes a key press that a focused child ignores up to its parents, so filtering the
    // dialog itself catches Ctrl+F12 from most places. The filter reads fmStockCode, memoSql and
    // edtMemo, which are all set by now.
    installEventFilter(this);

    QryPool = new TKWQuery(this);
    QryPool->setObjectName(QStringLiteral("QryPool"));
    QryPool->SetSyncReq(true);
    // Nodes are keyed by vc_show, and LoadTree looks them up by the same field; the two have to
    // change together.
    tvPool->SetIDField(QStringLiteral("vc_show"));
    tvPool->SetParentIDField(QStringLiteral("VC_PARENT"));
    tvPool->SetDisplayField(QStringLiteral("VC_TRADE_NAME"));
    tvPool->SetRootID(0);
    tvPool->SetDataSource(QryPool);
    // A click anywhere on a pool node flips it between 1 and 2. Nodes in state -1 ignore the
    // click.
    connect(tvPool, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        QStandardItem* node = tvPool->TreeModel()->itemFromIndex(index);
        if (StateOf(node) != -1)
            SetState(node, StateOf(node) == 1 ? 2 : 1);
    });
    pmTree = new QMenu(this);
    // With no current node the index is invalid and itemFromIndex gives nullptr. The node entries
    // below test for that, since SetStates would take nullptr as the whole tree.
    const auto selected = [this] { return tvPool->TreeModel()->itemFromIndex(tvPool->currentIndex()); };
    pmTree->addAction(QStringLiteral("全部选中"), this, [this] {
        SetStates(nullptr, 1);
        tvPool->expandAll();
    });
    pmTree->addAction(QStringLiteral("全部取消"), this, [this] {
        SetStates(nullptr, 2);
        tvPool->expandAll();
    });
    pmTree->addAction(QStringLiteral("节点内全选中"), this, [this, selected] {
        if (QStandardItem* node = selected()) {
            SetStates(node, 1);
            tvPool->expand(node->index());
        }
    });
    // On a leaf this unticks it too: "all within the node cancelled" holds the node itself.
    pmTree->addAction(QStringLiteral("节点内全取消"), this, [this, selected] {
        if (QStandardItem* node = selected()) {
            SetStates(node, 2);
            tvPool->expand(node->index());
        }
    });
    AddExpandItems(pmTree, tvPool);
}

void TfrmMultiStockBase::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    // Loading on the first show alone keeps the user's ticks if the dialog is hidden and shown
    // again, as LoadTree sets every pool back to unticked.
    if (!loaded_) {
        loaded_ = true;
        LoadTree();
    }
}

void TfrmMultiStockBase::LoadTree()
{
    // Without a desk the tree stays empty, and btnOKClick then refuses for want of a ticked pool.
    if (!desk_)
        return;
    desk_->LoadPoolTree(QryPool);
    if (memoSql->isVisible())
        memoSql->appendPlainText(QryPool->QueryName() + QLatin1Char(' ') + QryPool->QueryCondition());
    // The nodes have to exist before the loop below can find them through NodeOf and mark them.
    tvPool->RebuildTree(false);
    // Pools take a check box, the account and layer nodes none.
    for (QryPool->First(); QryPool->Active() && !QryPool->Eof(); QryPool->Next())
        if (QStandardItem* node = tvPool->NodeOf(QryPool->FieldByName(QStringLiteral("vc_show")).AsInteger())) {
            // A filled c_trade_type marks a pool row. One with l_serial_id 17 gets the serial "17"
            // and state 2; a row without a trade type gets an empty serial and state -1.
            const bool pool = !QryPool->FieldByName(QStringLiteral("c_trade_type")).AsString().isEmpty();
            node->setData(pool ? QString::number(QryPool->FieldByName(QStringLiteral("l_serial_id")).AsInteger())
                               : QString(),
                          kSerialRole);
            SetState(node, pool ? 2 : -1);
        }
    if (tvPool->currentIndex().isValid())
        tvPool->collapse(tvPool->currentIndex());
}

int TfrmMultiStockBase::StateOf(QStandardItem* Node) const
{
    // A null node, or one that LoadTree has not marked, counts as having no check box.
    return Node && Node->data(kStateRole).isValid() ? Node->data(kStateRole).toInt() : -1;
}

void TfrmMultiStockBase::SetState(QStandardItem* Node, int State)
{
    if (!Node)
        return;
    Node->setData(State, kStateRole);
    // An invalid variant removes the check box altogether; Qt::Unchecked would still draw an empty
    // one.
    if (State == -1)
        Node->setData(QVariant(), Qt::CheckStateRole);
    else
        Node->setCheckState(State == 1 ? Qt::Checked : Qt::Unchecked);
}

void TfrmMultiStockBase::SetStates(QStandardItem* Node, int State)
{
    const auto set = [this, State](QStandardItem* n) {
        // Skipping state -1 matters: SetState would give an account or layer node a check box, and
        // btnOKClick would then collect its empty serial.
        if (StateOf(n) != -1)
            SetState(n, State);
    };
    if (Node) {
        Walk(Node, set);
        return;
    }
    QStandardItem* top = tvPool->TreeModel()->invisibleRootItem();
    for (int r = 0; r < top->rowCount(); ++r)
        Walk(top->child(r), set);
}

void TfrmMultiStockBase::AddStock()
{
    const QString inter = fmStockCode->GetInterCode();
    // The inter code is the fourth field, index 3 counted from zero: "A|B|C|D|0|0" gives "D". It
    // decides whether a security is already listed, so a second entry of the same one is not added
    // and the focus just returns to the code field.
    const bool present = std::any_of(StockLines.cbegin(), StockLines.cend(), [&inter](const QString& line) {
        return line.section(QLatin1Char('|'), 3, 3) == inter;
    });
    if (inter.isEmpty() || present) {
        fmStockCode->CodeEdit()->setFocus();
        return;
    }
    const QString report = fmStockCode->CodeEdit()->text().trimmed();
    const QString name = fmStockCode->GetStockName();
    // The delete line keeps an empty remark field, as in "A|B||D", so the inter code sits at index
    // 3 in both forms and the same section call reads either.
    StockLines << (adding_ ? QStringList{report, name, edtMemo->text().trimmed().left(kMemoCharacters), inter,
                                         QStringLiteral("0"), QStringLiteral("0")}
                           : QStringList{report, name, QString(), inter})
                      .join(QLatin1Char('|'));
    RefreshGrid();
    fmStockCode->Clear();
    if (edtMemo)
        edtMemo->clear();
    fmStockCode->CodeEdit()->setFocus();
}

void TfrmMultiStockBase::RemoveStocks()
{
    const int interColumn = DBStockList->columnCount() - 1;
    // The codes are copied out first, because RefreshGrid empties the table and the selected
    // indexes would no longer be valid.
    QStringList codes;
    for (const QModelIndex& i : DBStockList->selectionModel()->selectedRows(interColumn))
        codes << i.data().toString();
    for (const QString& code : codes)
        for (int l = 0; l < StockLines.size(); ++l)
            if (StockLines[l].section(QLatin1Char('|'), 3, 3) == code) {
                StockLines.removeAt(l);
                // AddStock lets each inter code in once, so the first match is the only one.
                break;
            }
    RefreshGrid();
}

void TfrmMultiStockBase::RefreshGrid()
{
    // The placeholder "-1" keeps the IN list from being empty once the last security has been
    // removed.
    QStringList codes{QStringLiteral("-1")};
    // Remarks exist only in StockLines, not in the query's result, so they are kept by inter code
    // and matched to the rows fetched below.
    QHash<QString, QString> memos;
    for (const QString& line : StockLines) {
        codes << line.section(QLatin1Char('|'), 3, 3);
        memos.insert(line.section(QLatin1Char('|'), 3, 3), line.section(QLatin1Char('|'), 2, 2));
    }
    const QString sql = QStringLiteral(" select vc_report_code,vc_stock_name,c_market_no,vc_inter_code,"
                                       "vc_international_code,vc_ric_code,vc_sedol_code,vc_cusip_code,"
                                       "vc_bloomberg_code from tstockinfo  where %1 ")
                            .arg(BuildInListCondition(QStringLiteral("vc_inter_code"), 2, codes));
    TKWQuery q;
    q.SetSyncReq(true);
    q.SetSQLText(sql);
    try {
        q.Open();
    } catch (const KwError& e) {
        // The log gets the SQL text as well; the error raised to the caller carries the message
        // alone.
        WritePoolLog(QStringLiteral("批量操作刷新证券列表出错:") + e.message() + QStringLiteral("\r\n") + sql, 1);
        throw KwError(QStringLiteral("批量操作刷新证券列表出错:") + e.message());
    }
    // With sorting on, filling a cell of the sort column could move the row at once, and the
    // remaining cells would land in another row. It goes back on after the last row.
    DBStockList->setSortingEnabled(false);
    DBStockList->setRowCount(0);
    for (q.First(); !q.Eof(); q.Next()) {
        const int r = DBStockList->rowCount();
        DBStockList->insertRow(r);
        const QString inter = q.FieldByName(QStringLiteral("vc_inter_code")).AsString();
        QStringList cells{q.FieldByName(QStringLiteral("vc_report_code")).AsString(),
                          q.FieldByName(QStringLiteral("vc_stock_name")).AsString()};
        // The cells have to follow the header order set in the constructor: code, name, the remark
        // when adding, and the inter code last.
        if (adding_)
            cells << memos.value(inter);
        cells << inter;
        for (int c = 0; c < cells.size(); ++c)
            DBStockList->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    DBStockList->setSortingEnabled(true);
}

void TfrmMultiStockBase::btnOKClick()
{
    if (StockLines.isEmpty()) {
        ShowMessageBox(adding_ ? QStringLiteral("请加入待添加的证券代码!") : QStringLiteral("请加入待删除的证券代码!"),
                       QStringLiteral("提示"));
        fmStockCode->CodeEdit()->setFocus();
        return;
    }
    // Ticked pools by their own node, so two pools of one name stay two.
    QStringList serials;
    QStandardItem* top = tvPool->TreeModel()->invisibleRootItem();
    for (int r = 0; r < top->rowCount(); ++r)
        Walk(top->child(r), [this, &serials](QStandardItem* n) {
            if (StateOf(n) == 1)
                serials << n->data(kSerialRole).toString();
        });
    if (serials.isEmpty()) {
        ShowMessageBox(adding_ ? QStringLiteral("请选择待添加股票的股票池!") : QStringLiteral("请选择待删除股票的股票池!"),
                       QStringLiteral("提示"));
        tvPool->setFocus();
        return;
    }
    // PoolSerials is written once both checks have passed, so a refused OK leaves it as it was.
    PoolSerials = serials;
    done(mrOk);
}

bool TfrmMultiStockBase::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F12 && key->modifiers() & Qt::ControlModifier) {
            memoSql->setVisible(!memoSql->isVisible());
            // Returning true ends the handling here, so the key does not reach the watched widget
            // as well.
            return true;
        }
        if (watched == DBStockList && key->key() == Qt::Key_Delete) {
            RemoveStocks();
            return true;
        }
    }
    // Moving into the remark with a code typed but no inter code found yet has the code field
    // validate first. In the delete dialog edtMemo is nullptr and never equals watched, so this
    // branch is not entered.
    if (watched == edtMemo && event->type() == QEvent::FocusIn && !fmStockCode->CodeEdit()->text().isEmpty() &&
        fmStockCode->GetInterCode().isEmpty()) {
        fmStockCode->CodeEdit()->Validate();
        edtMemo->selectAll();
    }
    return TKwForm::eventFilter(watched, event);
}

// The two concrete dialogs add no behaviour; each just fixes the flag that the base class reads.
TfrmMultiStockAdd::TfrmMultiStockAdd(TfrmStockPool* Desk, QWidget* parent) : TfrmMultiStockBase(true, Desk, parent) { }

TfrmMultiStockDel::TfrmMultiStockDel(TfrmStockPool* Desk, QWidget* parent) : TfrmMultiStockBase(false, Desk, parent) { }

}  // namespace risk
