/*
 * Queries the futures contracts and turns the flat rows into a tree from which one contract's
 * inter code is taken. The query runs on the first show, so a status filter set later has no
 * effect until LoadContracts is called again. Its rows fill the kind picker and, through the build
 * callback, the tree dataset behind the grid. Picking a kind opens its branch, and a double click
 * takes the same way out as OK.
 */
#include "framework/ui/pickers/kwstockselecterqh.h"

#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/pickers/basecontrol.h"

#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// StatementText appends a further condition and the sort order to these lines, so the text has to
// end inside the where clause.
const char* const kStatement[] = {
    "select b.c_market_no,",
    "       d.vc_market_name,",
    "       a.l_kind_no,",
    "       c.vc_kind_name,",
    "       a.vc_inter_code,",
    "       b.vc_stock_name,",
    "       b.vc_report_code",
    "  from tfuturesinfo a, tstockinfo b, tfuturekind c, tmarketinfo d",
    " where a.vc_inter_code = b.vc_inter_code",
    "   and a.l_date = b.l_date",
    "   and a.l_kind_no = c.l_kind_no",
    "   and c.c_market_no = d.c_market_no",
};
}  // namespace

TfrmStockSelecterQH::TfrmStockSelecterQH(QWidget* parent) : TfrmBaseStockSelecter(parent)
{
    // The base constructor has already created and placed both buttons, which is why this setup
    // can move them.
    setupUi();
    connectSignals();
}

TfrmStockSelecterQH::~TfrmStockSelecterQH()
{
    // Deleted in the destructor body, while the dataset member and the grid, a child widget, still
    // exist.
    delete link_;
}

void TfrmStockSelecterQH::setupUi()
{
    setObjectName(QStringLiteral("frmStockSelecterQH"));
    setWindowTitle(QStringLiteral("期货证券选择"));
    setSizeGripEnabled(true);
    grpLocate = new QGroupBox(QStringLiteral("快速定位"), this);
    grpLocate->setObjectName(QStringLiteral("grpLocate"));
    bcFutureKind = new TBaseControl(grpLocate);
    bcFutureKind->setObjectName(QStringLiteral("bcFutureKind"));
    bcFutureKind->SetCaption(QStringLiteral("期货品种"));
    resize(428, 360);
    // below the skinned caption strip
    bcFutureKind->setGeometry(8, 20, 260, 22);
    grpLocate->setGeometry(8, 34, 412, 50);
    dbgStock = new TKwTreeGrid(this);
    dbgStock->setObjectName(QStringLiteral("dbgStock"));
    dbgStock->setGeometry(8, 90, 412, 196);
    lblHint = new QLabel(QStringLiteral("提示：双击可直接选择证券代码。"), this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setGeometry(8, 292, 300, 20);
    // At the base's y of 296 the buttons would overlap the hint's band, which runs from 292 to
    // 312; x stays as the base set it.
    btnOK->move(btnOK->x(), 324);
    btnCancel->move(btnCancel->x(), 324);

    hstrqryStock.AddField(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName), kwfield::ftString, 64);
    hstrqryStock.AddField(QStringLiteral("VC_STOCK_NAME"), kwfield::ftString, 40);
    hstrqryStock.AddField(QStringLiteral("VC_INTER_CODE"), kwfield::ftString, 16);
    hstrqryStock.SetQueryData(&qryStock);
    hstrqryStock.SetShowSubDataCount(false);
    link_ = new TKwGridTreeEx(&hstrqryStock);
    link_->SetDbgridEh(dbgStock);
}

void TfrmStockSelecterQH::connectSignals()
{
    hstrqryStock.SetBeginBuildTree([this](TDBTreeNode* root) {
        const int market = qryStock.FieldByName(QStringLiteral("c_market_no")).Index();
        const int marketName = qryStock.FieldByName(QStringLiteral("vc_market_name")).Index();
        const int kind = qryStock.FieldByName(QStringLiteral("l_kind_no")).Index();
        const int kindName = qryStock.FieldByName(QStringLiteral("vc_kind_name")).Index();
        const int report = qryStock.FieldByName(QStringLiteral("vc_report_code")).Index();
        QHash<QString, TjwTreeNode*> markets, kinds;
        TjwTreeNode* lastKind = nullptr;
        for (int i = 0; i < qryStock.RecordCount(); ++i) {
            const QString m = qryStock.ValueAt(i, market).toString();
            // The hash hands out a reference that starts as nullptr: the first row of a market
            // creates its node, and later rows reuse it in whatever order they come.
            TjwTreeNode*& mn = markets[m];
            if (!mn)
                mn = root->AddClassNode(nullptr, qryStock.ValueAt(i, marketName).toString() + QStringLiteral("[") + m +
                                                     QStringLiteral("]"));
            const QString k = qryStock.ValueAt(i, kind).toString();
            // The key includes the market, so one kind number in two markets gets two nodes. The
            // separator keeps market 1 with kind 23 apart from market 12 with kind 3.
            TjwTreeNode*& kn = kinds[m + QChar(1) + k];
            // The kind number comes first in the caption, unlike the market's, because KindChanged
            // identifies the node by the text before the bracket.
            if (!kn)
                kn = root->AddClassNode(mn, k + QStringLiteral("[") + qryStock.ValueAt(i, kindName).toString() +
                                                QStringLiteral("]"));
            lastKind = kn;
            root->AddStockNode(lastKind, qryStock.ValueAt(i, report).toString(), -1, i + 1);
        }
    });
    bcFutureKind->OnChange = [this](QObject*) { KindChanged(); };
    // Pressing the button keeps the level check of OkClick in force: a double click on a market or
    // kind row does not accept the form.
    connect(dbgStock, &QAbstractItemView::doubleClicked, this, [this] { btnOK->click(); });
}

QString TfrmStockSelecterQH::StatementText() const
{
    QStringList lines;
    for (const char* line : kStatement)
        lines << QString::fromLatin1(line);
    QString sql = lines.join(QLatin1Char('\n'));
    // A contract passes when its status occurs in the filter text: a filter of 12 keeps statuses 1
    // and 2. Quotes are doubled to stay inside the literal, so a'b is sent as a''b.
    if (!StatusFilter().isEmpty())
        sql += QStringLiteral(" and  instr('") + QString(StatusFilter()).replace(QLatin1Char('\''), QStringLiteral("''")) +
               QStringLiteral("', a.c_status) > 0 ");
    // The order clause has to follow the optional condition. It also sets the order of the picker
    // items, which are collected row by row.
    return sql + QStringLiteral(" order by l_kind_no");
}

void TfrmStockSelecterQH::LoadContracts()
{
    // Set before the query runs, so later shows keep what was loaded, even an empty result; a
    // direct call still reloads.
    loaded_ = true;
    qryStock.Close();
    // The rows are read right after Open, so the request must be synchronous.
    qryStock.SetSyncReq(true);
    qryStock.SetSQLText(StatementText());
    qryStock.Open();
    QStringList kinds;
    const int kind = qryStock.FieldByName(QStringLiteral("l_kind_no")).Index();
    const int kindName = qryStock.FieldByName(QStringLiteral("vc_kind_name")).Index();
    for (int i = 0; i < qryStock.RecordCount(); ++i) {
        const QString item = qryStock.ValueAt(i, kind).toString() + QLatin1Char('|') +
                             qryStock.ValueAt(i, kindName).toString();
        // Rows come per contract, so three contracts of one kind still give a single item.
        if (!kinds.contains(item))
            kinds << item;
    }
    bcFutureKind->SetItems(kinds);
    // Reopened only now, because the build callback reads the rows of qryStock.
    hstrqryStock.Close();
    hstrqryStock.Open();
    hstrqryStock.FullCollapse(true);
    dbgStock->setColumnHidden(2, true);
    dbgStock->header()->resizeSection(0, 35 * 7);
    dbgStock->header()->resizeSection(1, 26 * 7);
}

void TfrmStockSelecterQH::showEvent(QShowEvent* e)
{
    TfrmBaseStockSelecter::showEvent(e);
    if (!loaded_)
        LoadContracts();
}

void TfrmStockSelecterQH::KindChanged()
{
    // Collapsing first leaves just the chosen kind open; an empty choice stops with the tree
    // collapsed.
    hstrqryStock.FullCollapse(true);
    const QString kind = bcFutureKind->GetValue();
    if (kind.isEmpty())
        return;
    // the kind's node sits under its market: expand the markets to reach it
    TDBTreeNode* root = hstrqryStock.GetRootNode();
    for (TjwTreeNode* market : root->Children())
        for (TjwTreeNode* k : market->Children())
            if (k->Caption.section(QLatin1Char('['), 0, 0) == kind && k->HasChildren()) {
                // Both levels are expanded and refreshed before the row is asked for, since a
                // contract under a collapsed node has no visible row. Rows count from 0 and
                // records from 1, so row 2 becomes record 3.
                market->SetExpanded(true);
                k->SetExpanded(true);
                hstrqryStock.Refresh();
                const int row = k->Children().front()->VisibleRowOf();
                if (row >= 0)
                    hstrqryStock.SetRecNo(row + 1);
                return;
            }
}

void TfrmStockSelecterQH::OkClick()
{
    // Markets are level 1, kinds level 2 and contracts level 3; on the upper two the form stays
    // open and chosen_ is untouched.
    if (!hstrqryStock.Active() || hstrqryStock.GetCurrentLevel() != 3)
        return;
    chosen_ = hstrqryStock.FieldByName(QStringLiteral("VC_INTER_CODE")).AsString();
    accept();
}
