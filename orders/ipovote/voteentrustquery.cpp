/*
 * Polls the operator's vote entrusts and shows them as a tree. Reload is the guarded entry: it
 * runs QueryData, which copies the query result into the flat dataset kwqrybase, fills in names,
 * has BuildLayeredRows group the rows by GroupKeys and opens kwtrqrybase, whose nodes come from
 * BuildTree. accountMode_ decides whether the third level is the account or the unit; the column
 * title, the keys and the node text each read it. FormShow starts the polling timer; closeEvent
 * and the destructor stop it.
 */
#include "orders/ipovote/voteentrustquery.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/ehlibkw.h"
#include "orders/ipovote/ipopanes.h"
#include "orders/ipovote/votegrid.h"
#include "orders/services/entrust/datasetutils.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/ipovote/votetext.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QTimer>

namespace orders {

namespace {

constexpr uint8_t kS = kwfield::ftString, kI = kwfield::ftInteger, kF = kwfield::ftFloat;

// In the grid's order and the named query's; from l_report_serial_no on the fields the grid never shows.
constexpr TDataGridColumn kColumns[] = {
    {.field = "vc_stock_name", .type = kS, .title = "投票名称"},
    {.field = "c_entrust_status", .type = kS, .title = "委"},
    {.field = "vc_fund_name", .type = kS, .title = "账户名称"},
    {.field = "c_market_no", .type = kS, .title = "市场"},
    {.field = "l_date", .type = kS, .title = "发生日期"},
    {.field = "l_entrust_amount", .type = kF, .title = "投票结果"},
    {.field = "l_entrust_serial_no", .type = kI, .title = "委托序号"},
    {.field = "vc_asset_name", .type = kS, .title = "单元名称"},
    {.field = "l_report_serial_no", .type = kI, .title = "", .shown = false},
    {.field = "l_batch_serial_no", .type = kI, .title = "", .shown = false},
    {.field = "l_fund_id", .type = kI, .title = "账户", .shown = false},
    {.field = "l_asset_id", .type = kI, .title = "单元", .shown = false},
    {.field = "l_entrust_time", .type = kS, .title = "", .shown = false},
    {.field = "vc_inter_code", .type = kS, .title = "投票代码", .shown = false},
    {.field = "vc_report_code", .type = kS, .title = "", .shown = false},
    {.field = "en_entrust_price", .type = kF, .title = "方案编号", .shown = false},
    {.field = "l_busin_amount", .type = kF, .title = "已成", .shown = false},
    {.field = "l_Layer_num", .type = kI, .title = "", .shown = false},
    {.field = "vc_revoke_cause", .type = kS, .title = "", .shown = false},
    {.field = "l_index_daily_modify", .type = kI, .title = "", .shown = false},
    {.field = "l_daily_instruction_no", .type = kI, .title = "", .shown = false},
    {.field = "VC_SUBSCRIBE", .type = kS, .title = "", .shown = false},
};

}  // namespace

TfrmVoteEntrustQuery* CreateVoteEntrustQuery(QWidget* Host)
{
    auto* q = new TfrmVoteEntrustQuery(Host);
    q->pnl1->hide();
    q->pnltop->hide();
    return q;
}

// accountMode_ has to be read before setupUi, which picks the tree column's title by it.
// ActiveMenu is called on each timer tick, so whatever replaces CurrentMenuNo must be callable.
TfrmVoteEntrustQuery::TfrmVoteEntrustQuery(QWidget* Host) : TfrmMainDetailBase(Host)
{
    ActiveMenu = CurrentMenuNo;
    accountMode_ = GetCompanyAccountMode();
    setupUi();
}

// The tree dataset closes before the flat one because its nodes refer to kwqrybase's records by
// number; QueryData closes them in the same order.
TfrmVoteEntrustQuery::~TfrmVoteEntrustQuery()
{
    tmrRefresh->stop();
    kwtrqrybase->Close();
    kwqrybase->Close();
}

// Outermost level first. BuildTree reads the layers in this same order, so a change here needs the
// matching change there and in the column title set by setupUi.
QStringList TfrmVoteEntrustQuery::GroupKeys() const
{
    return {QStringLiteral("vc_inter_code"), QStringLiteral("en_entrust_price"),
            accountMode_ == 1 ? QStringLiteral("l_fund_id") : QStringLiteral("l_asset_id")};
}

void TfrmVoteEntrustQuery::setupUi()
{
    setObjectName(QStringLiteral("frmVoteEntrustQuery"));
    SetCaption(QStringLiteral("投票委托查询"));
    kwqrybase->SetCheckFieldExist(false);
    AddQueryColumns(kColumns, {}, {"l_entrust_amount"});
    HideQueryColumns(kColumns);
    kwtrqrybasetheLayerField->DisplayLabel = accountMode_ == 1 ? QStringLiteral("投票代码/议案/账户")
                                                               : QStringLiteral("投票代码/议案/单元");
    const std::map<QString, QString> kinds{{QStringLiteral("c_entrust_status"), QStringLiteral("1002")}};
    DBGridEh1->setItemDelegate(new TIpoStatusDelegate(this, kinds));
    // Item views receive mouse and tooltip events on their viewport, so a filter on the grid
    // itself would not see them.
    DBGridEh1->viewport()->installEventFilter(this);
    kwtrqrybase->FieldByName(QStringLiteral("l_entrust_amount")).OnGetText = [](int, const QString& value) {
        const QString v = value.trimmed().remove(QLatin1Char(','));
        return v.isEmpty() ? QString() : VoteValueText(int(v.toDouble()));
    };
    kwtrqrybase->FieldByName(QStringLiteral("c_market_no")).OnGetText = [](int, const QString& value) {
        return MarketName(value, TNameFallback::Mixed);
    };
    kwtrqrybase->FieldByName(QStringLiteral("l_date")).OnGetText = [](int, const QString& value) {
        const QString v = value.trimmed();
        return v.isEmpty() || v == u"0" ? QString() : FormatIntDateText(v);
    };
    kwtrqrybase->SetBeginBuildTree([this](TDBTreeNode* root) { BuildTree(root); });
    kwtrqrybase->SetOnGetFieldGroupType([](const QString& name, TColFieldGroupType& type) {
        if (name.compare(u"l_entrust_amount", Qt::CaseInsensitive) == 0 ||
            name.compare(u"l_busin_amount", Qt::CaseInsensitive) == 0)
            type = gtSum;
    });
    auto* hint = new QLabel(QStringLiteral("F5刷新当前数据"), this);
    hint->setObjectName(QStringLiteral("lblRefreshHint"));
    pnlClient->layout()->addWidget(hint);
    tmrRefresh = new QTimer(this);
    tmrRefresh->setObjectName(QStringLiteral("tmrRefresh"));
    connect(tmrRefresh, &QTimer::timeout, this, [this] { tmrRefreshTimer(); });
}

// An empty result returns early with both datasets closed, so the old tree is gone and FormShow
// has to test Active before expanding. The query count still goes up on that path.
void TfrmVoteEntrustQuery::QueryData()
{
    kwtrqrybase->Close();
    kwqrybase->Close();
    TKWQuery source;
    source.SetQueryName(QStringLiteral("Vote_QueryEntrustData"));
    source.SetQueryCondition(QStringLiteral("l_operator_no=") + OperatorNumberText());
    source.Open();
    if (source.IsEmpty()) {
        IncQueryCount();
        return;
    }
    kwqrybase->CreateDataSet();
    CopyDataSetRows(*kwqrybase, source);
    // The names from the caches.
    {
        // The names must be in place before BuildLayeredRows, which is told to copy them, and
        // BuildTree, which uses one of them as leaf text. Record numbers start at 1.
        TKwField& fund = kwqrybase->FieldByName(QStringLiteral("l_fund_id"));
        TKwField& unit = kwqrybase->FieldByName(QStringLiteral("l_asset_id"));
        for (int r = 1; r <= kwqrybase->RecordCount(); ++r) {
            kwqrybase->SetRecNo(r);
            kwqrybase->Edit();
            kwqrybase->FieldByName(QStringLiteral("vc_fund_name")).SetValue(FundName(fund.AsInteger()));
            kwqrybase->FieldByName(QStringLiteral("vc_asset_name")).SetValue(AssetName(unit.AsInteger()));
            kwqrybase->Post();
        }
    }
    const QStringList copied{
        QStringLiteral("l_fund_id"),     QStringLiteral("l_asset_id"),     QStringLiteral("vc_fund_name"),
        QStringLiteral("vc_asset_name"), QStringLiteral("l_date"),         QStringLiteral("l_entrust_time"),
        QStringLiteral("vc_inter_code"), QStringLiteral("vc_report_code"), QStringLiteral("en_entrust_price"),
        QStringLiteral("c_market_no"),   QStringLiteral("vc_stock_name"),  QStringLiteral("l_date")};
    BuildLayeredRows(*kwqrybase, GroupKeys(), copied);
    kwtrqrybase->Open();
    kwtrqrybase->FullExpand(true);
    IncQueryCount();
}

// Turns the layered rows into nodes in one pass, remembering the last code node and the last
// motion node as parents. Layers 1, 2, 3, 3, 2, 3 give one code with two motions, the first
// holding two leaves and the second one. Each node gets its record number r.
void TfrmVoteEntrustQuery::BuildTree(TDBTreeNode* Root)
{
    TKwField& layer = kwqrybase->FieldByName(QStringLiteral("l_Layer_num"));
    TKwField& code = kwqrybase->FieldByName(QStringLiteral("vc_report_code"));
    TKwField& motion = kwqrybase->FieldByName(QStringLiteral("en_entrust_price"));
    TKwField& name = kwqrybase->FieldByName(accountMode_ == 1 ? QStringLiteral("vc_fund_name")
                                                              : QStringLiteral("vc_asset_name"));
    TjwTreeNode* top = nullptr;
    TjwTreeNode* mid = nullptr;
    for (int r = 1; r <= kwqrybase->RecordCount(); ++r) {
        kwqrybase->SetRecNo(r);
        const int l = layer.AsInteger();
        if (l == 1) {
            top = Root->AddStockNode(nullptr, code.AsString(), -1, r);
            // A new code drops the old motion; otherwise a layer 3 row directly after it would
            // hang under the previous code.
            mid = nullptr;
        } else if (l == 2 && top) {
            mid = Root->AddStockNode(top, MotionText(motion.AsFloat()), -1, r);
        } else if (l == 3 && mid) {
            Root->AddStockNode(mid, name.AsString(), -1, r);
        } else {
            // A row with no fitting parent, or with another layer value, is still shown, at the
            // root.
            Root->AddStockNode(nullptr, name.AsString(), -1, r);
        }
    }
}

void TfrmVoteEntrustQuery::FormShow()
{
    TfrmMainDetailBase::FormShow();
    if (kwtrqrybase->Active())
        kwtrqrybase->FullExpand(true);
    RestoreQueryLayout(QStringLiteral("TfrmVoteEntrustQuery"));
    tmrRefresh->setInterval(5000);
    tmrRefresh->start();
}

// The timer stops first so that no tick starts a reload while the layout is saved and the form
// closes.
void TfrmVoteEntrustQuery::closeEvent(QCloseEvent* e)
{
    tmrRefresh->stop();
    SaveLayoutAndClose(QStringLiteral("TfrmVoteEntrustQuery"));
    TfrmMainDetailBase::closeEvent(e);
}

// busy_ turns a nested call into a no-op, for example a timer tick delivered while a query is
// still running. The catch repeats the closing steps and rethrows, since a busy_ left set would
// make each later Reload return at once.
void TfrmVoteEntrustQuery::Reload()
{
    if (busy_)
        return;
    busy_ = true;
    QryBaseDataOpPre();
    try {
        KeepingTreeState([this] { QueryData(); });
    } catch (...) {
        AfterRefresh();
        busy_ = false;
        throw;
    }
    AfterRefresh();
    busy_ = false;
}

void TfrmVoteEntrustQuery::tmrRefreshTimer()
{
    if (!IpoPaneMayReload(this, ActiveMenu()))
        return;
    // An exception must not escape into the Qt event loop, so it is logged here; the timer keeps
    // running and the next tick tries again. Other callers of Reload get the exception themselves.
    try {
        Reload();
    } catch (const std::exception& e) {
        WritePaneLog(QString::fromUtf8(e.what()));
    }
}

// An event that IpoPaneHint handles stops here. It is given vc_revoke_cause, a column kColumns
// carries without showing, so that entry is needed although the grid hides it.
bool TfrmVoteEntrustQuery::eventFilter(QObject* Watched, QEvent* Event)
{
    if (IpoPaneHint(this, Watched, Event, {{QStringLiteral("c_entrust_status"), QStringLiteral("1002")}},
                    QStringLiteral("vc_revoke_cause")))
        return true;
    return TfrmMainDetailBase::eventFilter(Watched, Event);
}

}  // namespace orders
