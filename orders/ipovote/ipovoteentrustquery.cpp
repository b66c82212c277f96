/*
 * Lists an operator's entrusts from Qry_IpoGetEntrust as a tree of security, account and unit, or
 * as a flat list in simple mode, and refreshes them by timer. Opening the tree runs BuildTree over
 * the query's records, whose combi field tells account rows from unit rows. A reload saves the
 * expanded paths and the grid's place, lets QueryData reopen both datasets and puts the saved
 * state back, with busy_ barring a second reload meanwhile. The account mode and the settings,
 * read once in the constructor, decide the depth of the tree, the columns shown and the rows
 * summed in the footer.
 */
#include "orders/ipovote/ipovoteentrustquery.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/gridfooter.h"
#include "orders/ipovote/ipopanes.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QTimer>

namespace orders {

namespace {

constexpr uint8_t kS = kwfield::ftString, kI = kwfield::ftInteger, kF = kwfield::ftFloat;

// In the grid's order; from vc_revoke_cause on the fields the grid never shows.
const TDataGridColumn kColumns[] = {
    {"vc_report_code", kS, 0, "证券代码"},
    {"vc_stock_name", kS, 0, "证券名称"},
    {"c_entrust_status", kS, 0, "委"},
    {"vc_fund_name", kS, 0, "账户"},
    {"vc_asset_name", kS, 0, "单元"},
    {"l_entrust_amount", kF, 0, "申购数量", "#,##0"},
    {"en_entrust_price", kF, 0, "申购价格", "#,##0.00"},
    {"en_balance", kF, 0, "申购金额", "#,##0.00"},
    {"c_entrust_direction", kS, 0, "委托方向"},
    {"l_entrust_serial_no", kI, 0, "序号"},
    {"l_batch_serial_no", kI, 0, "批号"},
    {"l_direct_date", kS, 0, "发生日期"},
    {"l_entrust_time", kS, 0, "委托时间"},
    {"c_market_no", kS, 0, "市场"},
    {"l_operator_no", kS, 0, "交易员"},
    {"vc_revoke_cause", kS, 0, "废单原因"},
    {"vc_inter_code", kS, 0, "证券内码", "", 0, false},
    {"l_fund_id", kI, 0, "账户", "", 0, false},
    {"l_asset_id", kI, 0, "单元", "", 0, false},
    {"combi", kI, 0, "", "", 0, false},
    {"l_layer_num", kS, 0, "", "", 0, false},
};

// One map serves both the delegate and the hint filter, so a field added here gets its icon and
// its tip together.
const std::map<QString, QString>& StatusKinds()
{
    static const std::map<QString, QString> kinds{{QStringLiteral("c_entrust_status"), QStringLiteral("1002")}};
    return kinds;
}

}  // namespace

TfrmIpoVoteEntrustQuery::TfrmIpoVoteEntrustQuery(QWidget* owner) : TfrmMainDetailBase(owner)
{
    // The function is stored, not its result, so each timer tick asks for the menu active at that
    // moment.
    ActiveMenu = CurrentMenuNo;
    accountMode_ = GetCompanyAccountMode();
    // Read once: a changed choice applies to the next window.
    settings_ = ReadIpoEntrustSettings();
    // Needs accountMode_ already set, since the caption of the tree column is chosen from it.
    setupUi();
    busy_ = false;
}

TfrmIpoVoteEntrustQuery::~TfrmIpoVoteEntrustQuery()
{
    // No tick may reopen the data during the teardown. The tree goes before the query because its
    // nodes refer to the query's records by number.
    tmrRefresh->stop();
    kwtrqrybase->Close();
    kwqrybase->Close();
}

void TfrmIpoVoteEntrustQuery::setupUi()
{
    setObjectName(QStringLiteral("frmIpoVoteEntrustQuery"));
    SetCaption(QStringLiteral("申购投票委托查询"));
    resize(900, 300);
    kwqrybase->SetCheckFieldExist(false);
    kwqrybase->SetQueryName(QStringLiteral("Qry_IpoGetEntrust"));
    AddQueryColumns(kColumns, {"l_entrust_amount", "en_balance"});
    HideQueryColumns(kColumns);
    SetColumnShown(QStringLiteral("l_batch_serial_no"), false, true);
    kwtrqrybasetheLayerField->DisplayLabel = accountMode_ == 1 ? QStringLiteral("申购代码/账户")
                                                               : QStringLiteral("申购代码/账户/单元");
    DBGridEh1->setItemDelegate(new TIpoStatusDelegate(this, StatusKinds()));
    // The tree's captions ("[732981]华辰申购", the accounts under it) read whole.
    KeepColumnsFitted(DBGridEh1);
    DBGridEh1->viewport()->installEventFilter(this);

    const auto field = [this](const char* name) -> TjwTreeField& {
        return kwtrqrybase->FieldByName(QString::fromLatin1(name));
    };
    // Text of another field in the same row, empty when the tree has no such field. A direction's
    // name depends on the market as well as on the direction code.
    const auto own = [this](int row, const char* name) {
        TjwTreeField* f = kwtrqrybase->FindField(QString::fromLatin1(name));
        return f ? kwtrqrybase->PeekTextAt(row, f->Index).trimmed() : QString();
    };
    field("c_entrust_direction").OnGetText = [own](int row, const QString& value) {
        return value.trimmed().isEmpty() ? QString() : DirectionName(own(row, "c_market_no"), value.trimmed());
    };
    // The status stays a bare code, because the delegate and the hint look up the icon and text
    // from it.
    field("c_entrust_status").OnGetText = [](int, const QString& value) { return value; };
    field("c_market_no").OnGetText = [](int, const QString& value) { return MarketName(value, TNameFallback::Code); };
    field("l_operator_no").OnGetText = [](int, const QString& value) { return OperatorName(value, TNameFallback::Code); };
    field("l_direct_date").OnGetText = [](int, const QString& value) {
        // A date of "0" stands for none and is shown blank, as is an empty one; the time below is
        // treated alike.
        return value.trimmed().isEmpty() || value.trimmed() == u"0" ? QString() : FormatIntDateText(value.trimmed());
    };
    field("l_entrust_time").OnGetText = [](int, const QString& value) {
        return value.trimmed().isEmpty() || value.trimmed() == u"0" ? QString() : FormatIntTimeText(value.trimmed());
    };
    kwtrqrybase->SetBeginBuildTree([this](TDBTreeNode* root) { BuildTree(root); });
    kwtrqrybase->SetOnGetFieldGroupType([](const QString& name, TColFieldGroupType& type) {
        if (name.compare(u"l_entrust_amount", Qt::CaseInsensitive) == 0 ||
            name.compare(u"en_balance", Qt::CaseInsensitive) == 0)
            type = gtSum;
    });

    auto* strip = new QWidget(pnlClient);
    strip->setObjectName(QStringLiteral("pnlRefreshHint"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 0, 4, 0);
    lblRefresh1 = new QLabel(QStringLiteral("F5刷新当前数据"), strip);
    lblRefresh1->setObjectName(QStringLiteral("lblRefresh1"));
    lblRefresh2 = new QLabel(QStringLiteral("F5刷新当前数据"), strip);
    lblRefresh2->setObjectName(QStringLiteral("lblRefresh2"));
    row->addWidget(lblRefresh1);
    row->addStretch();
    row->addWidget(lblRefresh2);
    // The hint once, at the right edge as on the other lists: twice on one line it reads as a fault.
    lblRefresh1->hide();
    // The cast is unchecked: the layout of pnlClient has to be a box layout.
    static_cast<QBoxLayout*>(pnlClient->layout())->addWidget(strip);

    // Asked once for each column by its logical index. Column 0 gets the node count, columns with
    // a sum footer get a total, and the others stay blank, as does the whole row when the tree is
    // closed or empty.
    Footer = AddFooterStrip([this](int logical) -> QString {
        if (!kwtrqrybase->Active() || kwtrqrybase->IsEmpty() || logical < 0 || logical >= kwtrqrybase->FieldCount())
            return QString();
        if (logical == 0)
            return FooterCountText();
        const QString name = kwtrqrybase->Fields(logical).FieldName;
        const TColumnFooter f = TDBGridEhFeatures::Of(DBGridEh1)->ColumnFooter(name);
        TKwField* value = kwqrybase->FindField(name);
        TKwField* combi = kwqrybase->FindField(QStringLiteral("combi"));
        if (f.ValueType != TFooterValueType::fvtSum || !value || !combi)
            return QString();
        // The rows the list shows, each entrust once: its unit's row, or its account's without units.
        const int counted = accountMode_ == 1 ? 1 : 0;
        // For an account row of 300 over units of 100 and 200, the unit rows give 100 + 200 = 300,
        // and in account mode 1 the account row gives the same 300. Adding both kinds would double
        // it to 600.
        double sum = 0;
        for (int r = 0; r < kwqrybase->RecordCount(); ++r)
            if (kwqrybase->ValueAt(r, combi->Index()).toInt() == counted)
                sum += kwqrybase->ValueAt(r, value->Index()).toDouble();
        return FormatFloatMask(sum, u"#,##0");
    });

    tmrRefresh = new QTimer(this);
    tmrRefresh->setObjectName(QStringLiteral("tmrRefresh"));
    // Only connected here; FormShow starts the timer.
    connect(tmrRefresh, &QTimer::timeout, this, [this] { tmrRefreshTimer(); });
}

// Groups by comparing each record with the one before, so it relies on the query's order: the rows
// of a security together, and each account row ahead of its units. A security returning after
// another one would get a second class node.
void TfrmIpoVoteEntrustQuery::BuildTree(TDBTreeNode* Root)
{
    TKwField& inter = kwqrybase->FieldByName(QStringLiteral("vc_inter_code"));
    TKwField& fund = kwqrybase->FieldByName(QStringLiteral("l_fund_id"));
    TKwField& combi = kwqrybase->FieldByName(QStringLiteral("combi"));
    TKwField& code = kwqrybase->FieldByName(QStringLiteral("vc_report_code"));
    TKwField& name = kwqrybase->FieldByName(QStringLiteral("vc_stock_name"));
    TKwField& fundName = kwqrybase->FieldByName(QStringLiteral("vc_fund_name"));
    TKwField& assetName = kwqrybase->FieldByName(QStringLiteral("vc_asset_name"));
    if (SimpleMode()) {
        // The flat list: unit rows, or the account rows where there are no units.
        const int shown = accountMode_ == 1 ? 1 : 0;
        for (int r = 1; r <= kwqrybase->RecordCount(); ++r) {
            kwqrybase->SetRecNo(r);
            if (combi.AsInteger() == shown)
                Root->AddStockNode(nullptr, QString(), -1, r);
        }
        return;
    }
    TjwTreeNode* security = nullptr;
    TjwTreeNode* account = nullptr;
    QString lastInter, lastFund;
    // Records A/fund 1/combi 1, A/fund 1/combi 0, A/fund 2/combi 1 and B/fund 1/combi 1 give node
    // A with account 1 holding one unit and account 2 holding none, then node B with its own
    // account 1.
    for (int r = 1; r <= kwqrybase->RecordCount(); ++r) {
        kwqrybase->SetRecNo(r);
        if (!security || inter.AsString() != lastInter) {
            lastInter = inter.AsString();
            security = Root->AddClassNode(nullptr, QLatin1Char('[') + code.AsString() + QLatin1Char(']') + name.AsString());
            // Forgetting the account keeps a unit of the new security from hanging under the
            // previous security's account, even when the fund is the same.
            account = nullptr;
            lastFund.clear();
        }
        if (combi.AsInteger() == 1) {
            account = Root->AddStockNode(security, fundName.AsString(), -1, r);
            lastFund = fund.AsString();
        } else if (accountMode_ != 1 && account && fund.AsString() == lastFund) {
            // A unit row gets a node only below the account row last added and only for the same
            // fund; in account mode 1 it gets none.
            Root->AddStockNode(account, assetName.AsString(), -1, r);
        }
    }
}

void TfrmIpoVoteEntrustQuery::QueryData()
{
    // The tree is closed first because it stands on the records of the query closed next.
    kwtrqrybase->Close();
    kwqrybase->Close();
    kwqrybase->SetQueryName(QStringLiteral("Qry_IpoGetEntrust"));
    kwqrybase->SetQueryCondition(QStringLiteral("l_operator_no=") + OperatorNumberText());
    kwqrybase->Open();
    // Without records the tree stays closed and the footer is hidden, but the query is still
    // counted as done.
    if (kwqrybase->RecordCount() == 0) {
        kwqrybase->Close();
        ShowFooterRow(false);
        IncQueryCount();
        return;
    }
    kwtrqrybase->Open();
    // The loop below reaches nodes by visible row, so a folded node's children would be left
    // without their layer number. Reload folds the nodes again afterwards.
    kwtrqrybase->FullExpand(true);
    TjwTreeField* layer = kwtrqrybase->FindField(QStringLiteral("l_layer_num"));
    TDBTreeNode* root = kwtrqrybase->GetRootNode();
    for (int row = 0; layer && row < kwtrqrybase->RecordCount(); ++row) {
        TjwTreeNode* node = root->GetVisibleNode(row);
        if (node && node->RowData)
            kwtrqrybase->SetFieldText(layer, node->RowData, QString::number(node->Level));
    }
    // Records may exist and still yield no node, as when simple mode looks for unit rows and the
    // query has account rows only. Both datasets are then closed as for an empty result.
    if (kwtrqrybase->IsEmpty()) {
        kwtrqrybase->Close();
        kwqrybase->Close();
    }
    ShowFooterRow(kwtrqrybase->Active());
    IncQueryCount();
}

void TfrmIpoVoteEntrustQuery::FormShow()
{
    const bool simple = SimpleMode();
    // Simple mode trades the tree column for the account column, plus the unit column where units
    // exist. The tree shows those names as captions instead.
    SetColumnShown(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName), !simple, !simple);
    SetColumnShown(QStringLiteral("vc_fund_name"), simple, simple);
    SetColumnShown(QStringLiteral("vc_asset_name"), simple && accountMode_ != 1, simple && accountMode_ != 1);
    TfrmMainDetailBase::FormShow();
    tmrRefresh->setInterval(5000);
    tmrRefresh->start();
}

// Joins the captions from the security down, as in "[732981]华辰申购|account|unit". The root is left
// out because it has no parent. Nodes are made anew by each query, so a path of captions is what
// can be found again; siblings with equal captions share one path.
QString TfrmIpoVoteEntrustQuery::PathOf(TjwTreeNode* Node) const
{
    QStringList parts;
    for (TjwTreeNode* n = Node; n && n->Parent() && parts.size() < 3; n = n->Parent())
        parts.prepend(n->Caption);
    return parts.join(QLatin1Char('|'));
}

QStringList TfrmIpoVoteEntrustQuery::SaveExpandedPaths(QString& CurrentPath)
{
    QStringList paths;
    CurrentPath.clear();
    if (!kwtrqrybase->Active())
        return paths;
    TDBTreeNode* root = kwtrqrybase->GetRootNode();
    // A std::function, because the lambda has to call itself. Children of a folded node are walked
    // too, so their own state survives while the parent is closed.
    std::function<void(TjwTreeNode*)> walk = [&](TjwTreeNode* n) {
        for (TjwTreeNode* c : n->Children()) {
            if (c->HasChildren() && c->GetExpanded())
                paths.append(PathOf(c));
            if (c->Level < 3)
                walk(c);
        }
    };
    walk(root);
    if (TjwTreeNode* current = kwtrqrybase->GetCurrentNode())
        CurrentPath = PathOf(current);
    return paths;
}

void TfrmIpoVoteEntrustQuery::RestoreExpandedPaths(const QStringList& Paths, const QString& CurrentPath)
{
    // QueryData leaves the tree closed when it found nothing, and then there is nothing to
    // restore.
    if (!kwtrqrybase->Active())
        return;
    TDBTreeNode* root = kwtrqrybase->GetRootNode();
    TjwTreeNode* current = nullptr;
    std::function<void(TjwTreeNode*)> walk = [&](TjwTreeNode* n) {
        for (TjwTreeNode* c : n->Children()) {
            const QString path = PathOf(c);
            // A node whose path was not saved is folded, so a security that first appears in this
            // query starts folded although QueryData expanded the whole tree.
            if (c->HasChildren())
                c->SetExpanded(Paths.contains(path));
            // The first match wins among equal paths. Flat rows have empty captions and so an
            // empty path, for which no row is looked up.
            if (!current && !CurrentPath.isEmpty() && path == CurrentPath)
                current = c;
            if (c->Level < 3)
                walk(c);
        }
    };
    walk(root);
    kwtrqrybase->First();
    if (current) {
        // Taken after the walk, once the folding has settled which rows are visible. Visible rows
        // count from 0 and records from 1, so row 4 is record 5; a negative row leaves the cursor
        // on the first record.
        const int row = current->VisibleRowOf();
        if (row >= 0)
            kwtrqrybase->SetRecNo(row + 1);
    }
}

void TfrmIpoVoteEntrustQuery::Reload()
{
    if (busy_)
        return;
    busy_ = true;
    kwtrqrybase->BeginUpdate();
    QString current;
    // Must precede QueryData, which closes the tree and with it the nodes the paths are read from.
    const QStringList paths = SaveExpandedPaths(current);
    const bool hadRows = kwtrqrybase->Active() && !kwtrqrybase->IsEmpty();
    if (hadRows)
        SaveGridPlace();
    // Run on success and on failure alike: without it the tree would stay in its update state and
    // busy_ would block further reloads.
    const auto finish = [&] {
        kwtrqrybase->EndUpdate();
        busy_ = false;
    };
    try {
        QueryData();
        RestoreExpandedPaths(paths, current);
        try {
            // Follows the restored folding, since the rows on screen depend on which nodes are
            // open. A failure here is swallowed because the data itself has been loaded.
            if (hadRows)
                RestoreGridPlace();
        } catch (const std::exception&) {
            // The grid's place is not kept: it starts at the top.
        }
    } catch (...) {
        finish();
        // The caller decides what to do with a failed query; the timer writes it to the log.
        throw;
    }
    finish();
}

void TfrmIpoVoteEntrustQuery::tmrRefreshTimer()
{
    if (!IpoPaneMayReload(this, ActiveMenu()))
        return;
    // Qt does not support exceptions leaving a slot, so a failed query is logged here. The timer
    // keeps running and the next tick tries again.
    try {
        Reload();
    } catch (const std::exception& e) {
        WritePaneLog(QString::fromUtf8(e.what()));
    }
}

bool TfrmIpoVoteEntrustQuery::eventFilter(QObject* Watched, QEvent* Event)
{
    // A tool-tip over the grid ends here whether or not it had a text; other events go on to the
    // base.
    if (IpoPaneHint(this, Watched, Event, StatusKinds(), QStringLiteral("vc_revoke_cause")))
        return true;
    return TfrmMainDetailBase::eventFilter(Watched, Event);
}

QString TfrmIpoVoteEntrustQuery::FooterCountText() const
{
    return IpoFooterCountText(kwtrqrybase);
}

}  // namespace orders
