/*
 * Shows the securities to be moved beside a tree of pools and has the desk move them into the pool
 * picked there. ShowTransferDialog checks its arguments and runs the form modally; the constructor
 * fills the grid and lets the desk load the tree. On OK the form reads the target from the tree
 * query's current row and calls the desk's MoveSecurities, closing only if that returns true. The
 * grid is for display: just the two pool serials go back, as the desk holds the members itself.
 */
#include "risk/stockpool/frmtradetypes.h"

#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/dbtreeview.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "risk/stockpool/frmstockpool.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItem>
#include <QTableWidget>
#include <QVBoxLayout>

namespace risk {

namespace {

// Restoring and saving the grid layout must use the same key; a changed key would leave layouts
// already stored unread.
const QString kLayoutSection = QStringLiteral("frmTradeStockFileBase_GridMoveStock");

// Sets the node itself and then its whole subtree, so after a collapse, reopening the node shows
// its children closed as well. Without a current node the index is invalid and nothing happens.
void ExpandBelow(TDBTreeView* tree, const QModelIndex& index, bool open)
{
    if (!index.isValid())
        return;
    tree->setExpanded(index, open);
    for (int r = 0; r < tree->model()->rowCount(index); ++r)
        ExpandBelow(tree, tree->model()->index(r, 0, index), open);
}

}  // namespace

void AddExpandItems(QMenu* Menu, TDBTreeView* Tree)
{
    Menu->addAction(QStringLiteral("全部展开"), Tree, [Tree] { Tree->expandAll(); });
    Menu->addAction(QStringLiteral("全部收缩"), Tree, [Tree] { Tree->collapseAll(); });
    // The current node is looked up when the item is clicked, not when the menu is built.
    Menu->addAction(QStringLiteral("节点内全展开"), Tree, [Tree] { ExpandBelow(Tree, Tree->currentIndex(), true); });
    Menu->addAction(QStringLiteral("节点内全收缩"), Tree, [Tree] { ExpandBelow(Tree, Tree->currentIndex(), false); });
    Tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal of a scrolling view gives a position within its viewport, so the viewport, not
    // the tree, has to map it to the screen.
    QObject::connect(Tree, &QWidget::customContextMenuRequested, Menu,
                     [Menu, Tree](const QPoint& at) { Menu->popup(Tree->viewport()->mapToGlobal(at)); });
}

TfrmTradeTypes::TfrmTradeTypes(const QStringList& Securities, const QString& SourceSerial, TfrmStockPool* Desk,
                               QWidget* parent)
    : TKwForm(parent), source_(SourceSerial), desk_(Desk)
{
    setObjectName(QStringLiteral("frmTradeTypes"));
    SetCaption(QStringLiteral("股票池证券转移"));
    resize(640, 460);
    auto* root = new QVBoxLayout(Client());
    root->addWidget(new QLabel(QStringLiteral("将证券从一个股票池转移至另一个股票池"), Client()));
    auto* split = new QSplitter(Qt::Horizontal, Client());
    auto* left = new QWidget(split);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(new QLabel(QStringLiteral("待转移的证券:"), left));
    GridMoveStock = new QTableWidget(int(Securities.size()), 3, left);
    GridMoveStock->setObjectName(QStringLiteral("GridMoveStock"));
    GridMoveStock->setHorizontalHeaderLabels(
        {QStringLiteral("vc_inter_code"), QStringLiteral("申报代码"), QStringLiteral("证券名称")});
    GridMoveStock->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < Securities.size(); ++r) {
        // A line such as "123|600|Name" fills the three columns in turn; value() returns an empty
        // text for a missing part, so a short line leaves empty cells.
        const QStringList parts = Securities[r].split(QLatin1Char('|'));
        for (int c = 0; c < 3; ++c)
            GridMoveStock->setItem(r, c, new QTableWidgetItem(parts.value(c)));
    }
    RestoreGridLayout(GridMoveStock, QStringLiteral("riskdesk"), kLayoutSection);
    // Has to follow the restored layout, which could otherwise bring the inter code column back
    // into view.
    GridMoveStock->setColumnHidden(0, true);
    leftLayout->addWidget(GridMoveStock, 1);
    auto* right = new QWidget(split);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(new QLabel(QStringLiteral("请选择目标股票池:"), right));
    tvTarget = new TDBTreeView(right);
    tvTarget->setObjectName(QStringLiteral("tvTarget"));
    tvTarget->ReadOnly = true;
    rightLayout->addWidget(tvTarget, 1);
    split->setStretchFactor(1, 1);
    root->addWidget(split, 1);
    AddOkCancelRow(root, Client(), btnOK, btnCancel);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });

    pmTree = new QMenu(this);
    AddExpandItems(pmTree, tvTarget);

    QryTarget = new TKWQuery(this);
    QryTarget->setObjectName(QStringLiteral("QryTarget"));
    QryTarget->SetSyncReq(true);
    tvTarget->SetIDField(QStringLiteral("vc_show"));
    tvTarget->SetParentIDField(QStringLiteral("VC_PARENT"));
    tvTarget->SetDisplayField(QStringLiteral("VC_TRADE_NAME"));
    tvTarget->SetRootID(0);
    tvTarget->SetDataSource(QryTarget);
    if (desk_) {
        // The fields, the root and the data source are set before this load; the rebuild must come
        // after it, as NodeOf can only find nodes that have been built.
        desk_->LoadPoolTree(QryTarget);
        tvTarget->RebuildTree(false);
        // Tree nodes are identified by vc_show, not by the pool serial, hence the offset: source
        // "125" is looked up as 30000125. If there is no such node, nothing is preselected.
        if (QStandardItem* node = tvTarget->NodeOf(30000000 + source_.toLongLong())) {
            tvTarget->setCurrentIndex(node->index());
            tvTarget->expand(node->index());
        }
    }
}

TfrmTradeTypes::~TfrmTradeTypes()
{
    // Runs for OK and cancel alike, so column changes are kept even if nothing was moved.
    SaveGridLayout(GridMoveStock, QStringLiteral("riskdesk"), kLayoutSection);
}

void TfrmTradeTypes::btnOKClick()
{
    // Reads the query's current row rather than the tree's index; a closed or empty query becomes
    // "-1", the mark for no target.
    const QString target = QryTarget->Active() && !QryTarget->IsEmpty()
                               ? QString::number(QryTarget->FieldByName(QStringLiteral("l_serial_id")).AsInteger())
                               : QStringLiteral("-1");
    if (target == QLatin1String("-1")) {
        ShowMessageBox(QStringLiteral("请选择目标股票池!"), QStringLiteral("提示"));
        return;
    }
    QString message;
    // MoveSecurities has already shown its refusal, so the message is not shown again and the form
    // just stays open.
    if (desk_->MoveSecurities(source_, message, target))
        done(mrOk);
}

int ShowTransferDialog(const QStringList& Securities, const QString& SourceSerial, const QString& SourceParent,
                       TfrmStockPool* Desk)
{
    // This check is what lets btnOKClick use desk_ without a test of its own. The 0 returned
    // differs from mrOk, so the desk treats it like a cancelled dialog.
    if (!Desk || SourceSerial.isEmpty() || SourceParent.isEmpty()) {
        ShowMessageBox(QStringLiteral("程序发生错误!"), QStringLiteral("提示"));
        return 0;
    }
    TfrmTradeTypes dialog(Securities, SourceSerial, Desk, Desk);
    return dialog.exec();
}

}  // namespace risk
