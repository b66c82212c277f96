/*
 * Runs the futures version of the quick-entrust window: it supplies the tiles, their hot keys, the
 * scheme positions and the two query tabs to the shared base. On its first show it registers with
 * the entrust store, which from then on hands it order changes through ReceiveLocal and processed
 * records through ReceiveProcessed. Both match a record to its tile by AutoTradeNo, adjust the
 * tile's lot counts and write log lines. The registration captures the window itself, so the
 * destructor has to take it back.
 */
#include "futures/quick/frmfuturequickentrust.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "futures/queries/futurequeryviews.h"
#include "futures/quick/frmfuturequickentrustexample.h"
#include "orders/entruststore/entruststoreentity.h"
#include "orders/entruststore/entruststoremanager.h"

#include <QAction>
#include <QShowEvent>

namespace futures {

using orders::TEntrustSchemaData;

namespace {

// Stands between the unit part and the code part of the position query's condition.
const QChar kSep(0x01);

// An empty result tells the caller to log nothing.
QString StatusLine(const orders::TEntrustStoreEntity& r)
{
    const QString s = r.c_entrust_status.trimmed();
    // a withdrawal is logged with its amount from the withdrawn list
    if (s == u"9")
        return QString();
    return orders::QuickStatusLineHead(s, qint64(r.l_entrust_serial_no)) + QLatin1Char(' ') + r.vc_report_code +
           QLatin1Char(' ') + r.vc_stock_name;
}

QString Serial(const orders::TEntrustStoreEntity& r)
{
    return QStringLiteral(" 序号为[") + QString::number(qint64(r.l_entrust_serial_no)) + QStringLiteral("]的委托");
}

}  // namespace

// Start comes last so that whatever overrides of this class it reaches find the query and both
// views in place. Called from the base's constructor, it could not reach those overrides at all,
// as the object would still be of the base type.
TfrmFutureQuickEntrust::TfrmFutureQuickEntrust(QWidget* owner) : TfrmQuickEntrust(owner, orders::FutureQuickDesk())
{
    setObjectName(QStringLiteral("frmFutureQuickEntrust"));
    tsEntrust->Caption = QStringLiteral("委托信息");
    pgcQuery->setTabText(pgcQuery->indexOf(tsEntrust), tsEntrust->Caption);
    tsRealDeal->Caption = QStringLiteral("成交信息");
    pgcQuery->setTabText(pgcQuery->indexOf(tsRealDeal), tsRealDeal->Caption);
    kwqryUnitStock = new TKWQuery(this);
    EntrustView = CreateQuickEntrustView(tsEntrust);
    EmbedFormInTab(EntrustView, tsEntrust);
    DealView = CreateQuickEntrustRealDealView(tsRealDeal);
    EmbedFormInTab(DealView, tsRealDeal);
    Start();
}

// The store never calls a window that is gone.
TfrmFutureQuickEntrust::~TfrmFutureQuickEntrust()
{
    // The store may already have been freed when the window goes, so it is asked for again instead
    // of being remembered.
    if (registered_)
        if (orders::TEntrustStoreManager* store = orders::EntrustStore())
            store->UnregisterQuickForm(this);
}

void TfrmFutureQuickEntrust::showEvent(QShowEvent* e)
{
    TfrmQuickEntrust::showEvent(e);
    // A window is shown many times, for example after being hidden, but may register only once.
    if (registered_)
        return;
    if (!orders::EntrustStore())
        orders::InitEntrustStoreInstance();
    if (orders::TEntrustStoreManager* store = orders::EntrustStore()) {
        // Set only when there is a store. If none could be made, the next show tries again and the
        // destructor has nothing to undo.
        registered_ = true;
        store->RegisterQuickForm(
            this, [this](const orders::TProcessedLists& lists) { ReceiveProcessed(lists); },
            [this](const orders::TEntrustEntities& records, const QString& kind) { ReceiveLocal(records, kind); });
    }
}

void TfrmFutureQuickEntrust::RefreshActivePage()
{
    // Only the tab in front is refreshed; the hidden one costs no query.
    if (pgcQuery->ActivePage() == tsEntrust && EntrustView)
        EntrustView->RefreshData();
    else if (pgcQuery->ActivePage() == tsRealDeal && DealView)
        DealView->RefreshData();
}

orders::TfrmQuickEntrustExample* TfrmFutureQuickEntrust::NewTile(const TEntrustSchemaData& Data)
{
    // BindTileKeys and FindFutureTile cast tiles to this type without a check, so this must stay
    // the type that is created.
    return new TfrmFutureQuickEntrustExample(this, Data);
}

void TfrmFutureQuickEntrust::BindTileKeys(TTile& Tile)
{
    auto* tile = static_cast<TfrmFutureQuickEntrustExample*>(Tile.Panel);
    const int key = tile->FData.l_hot_key;
    // The holder owns the action, so the shortcut disappears together with its tile, while
    // addAction below makes it work anywhere in the window.
    Tile.HotKey = new QAction(Tile.Holder);
    Tile.HotKey->setShortcut(orders::QuickHotKeyToSequence(key));
    Tile.HotKey->setShortcutContext(Qt::WindowShortcut);
    addAction(Tile.HotKey);
    connect(Tile.HotKey, &QAction::triggered, tile, &TfrmFutureQuickEntrustExample::SendOpenOrders);
    Tile.CloseKey = new QAction(Tile.Holder);
    // The closing key is the opening key with the Ctrl bit added. A scheme without a hot key has 0
    // and must keep 0, or it would get a shortcut made of Ctrl alone.
    Tile.CloseKey->setShortcut(orders::QuickHotKeyToSequence(key == 0 ? 0 : key | orders::kQuickHotKeyCtrl));
    Tile.CloseKey->setShortcutContext(Qt::WindowShortcut);
    addAction(Tile.CloseKey);
    connect(Tile.CloseKey, &QAction::triggered, tile, &TfrmFutureQuickEntrustExample::SendCloseOrders);
}

// Fills in the positions once the schemes are known. One query covers all schemes, and each then
// sums its own share from the same rows.
void TfrmFutureQuickEntrust::SchemasLoaded()
{
    try {
        LoadAccountUnitStock();
    } catch (const KwError& e) {
        // The window still opens, with its add tile and no positions.
        ShowInfoBox(e.message(), QStringLiteral("提示"));
        // Returns before the summing, because the query may not hold rows for these schemes.
        return;
    }
    for (TEntrustSchemaData& s : Schemas)
        orders::SumSchemePositions(s, *kwqryUnitStock);
}

// Gathers the distinct contracts and units of all schemes into one condition. Units 31 and 32 with
// IF2701ZJ give "l_asset_id in (31,32)", the separator, then "vc_inter_code in ('IF2701ZJ')". The
// result may hold pairs that no scheme uses, as the two lists are filtered independently.
void TfrmFutureQuickEntrust::LoadAccountUnitStock()
{
    QStringList codes, units;
    for (const TEntrustSchemaData& s : Schemas) {
        // Duplicates are dropped: 50 schemes on one contract over the same 20 units leave one code
        // and 20 units.
        orders::AddSortedUnique(codes, s.vc_inter_code.trimmed());
        for (const orders::TSchemaAccount& a : s.pAccountList)
            orders::AddSortedUnique(units, QString::number(a.AssetId));
    }
    // Exactly 1000 codes still pass, 1001 do not. Both limits are tested before the query is
    // touched, so its earlier state survives the error.
    if (codes.size() > 1000)
        throw KwError(QStringLiteral("[LoadAccountUnitStock]证券代码超过1000个。"));
    if (units.size() > 1000)
        throw KwError(QStringLiteral("[LoadAccountUnitStock]帐户个数量超过1000个。"));
    QString condition;
    if (!units.isEmpty())
        condition += QStringLiteral("l_asset_id in (") + units.join(QLatin1Char(',')) + QStringLiteral(")") + kSep;
    if (!codes.isEmpty()) {
        QStringList quoted;
        // Codes come from the reference rows; a quote in one is doubled all the same.
        for (const QString& c : codes)
            quoted << QLatin1Char('\'') + QString(c).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
        condition += QStringLiteral("vc_inter_code in (") + quoted.join(QLatin1Char(',')) + QStringLiteral(")");
    }
    // With no schemes there is nothing to filter by. A condition that is never true gives an open
    // but empty result, where an empty condition would not restrict the rows.
    if (condition.isEmpty())
        condition = QStringLiteral("1=2");
    kwqryUnitStock->Close();
    kwqryUnitStock->SetSQLText(QString());
    kwqryUnitStock->SetQueryName(QStringLiteral("QuickEnt_GetUnitStock"));
    kwqryUnitStock->SetQueryCondition(condition);
    // SchemasLoaded reads the rows as soon as this method returns, so they must have arrived by
    // then.
    kwqryUnitStock->SetSyncReq(true);
    kwqryUnitStock->Open();
}

// Null when no tile has this id, as casting a null pointer keeps it null; callers test for that.
TfrmFutureQuickEntrustExample* TfrmFutureQuickEntrust::FindFutureTile(int RapidId) const
{
    return static_cast<TfrmFutureQuickEntrustExample*>(FindPanel(RapidId));
}

void TfrmFutureQuickEntrust::ReceiveLocal(const std::vector<orders::TEntrustStoreEntity*>& Records, const QString& Kind)
{
    // Other kinds of local change are ignored here.
    if (Kind != u"3")
        return;
    for (const orders::TEntrustStoreEntity* r : Records) {
        // Only records launched with flag "G" that already carry a new serial number count as
        // changed orders.
        if (!r || r->c_launch_flag.trimmed() != u"G" || r->NewSerialNo <= 0)
            continue;
        TfrmFutureQuickEntrustExample* tile = FindFutureTile(r->AutoTradeNo);
        // Records can outlive their tile. The change is then still logged, under the scheme's id
        // in place of its short number.
        const QString number = tile ? tile->FData.vc_rapid_no : QString::number(r->AutoTradeNo);
        WriteSchemaLog(number,
                       QStringLiteral("[委托(") + QString::number(qint64(r->l_entrust_serial_no)) +
                           QStringLiteral(")修改成功] ") + r->vc_report_code + QLatin1Char(' ') + r->vc_stock_name +
                           QLatin1Char(' ') + r->vc_entrust_direction_name + QStringLiteral(" 委托数量:") +
                           FormatFloatMask(r->l_entrust_amount, u"#,##0") + QStringLiteral(" 委托金额:") +
                           FormatFloatMask(r->en_entrust_balance, u"#,##0.00") +
                           orders::FormatSchemaAccount(r->vc_fund_name, r->vc_asset_name) + QStringLiteral(" 新委托序号:") +
                           QString::number(qint64(r->NewSerialNo)),
                       Qt::white);
        if (tile && r->l_entrust_amount > 0) {
            // The changed order counts as newly entrusted lots: a total of 20 and an amount of 5
            // give 25. The field is written directly, so the tile has to be told to repaint.
            tile->FData.EntrustTotal += r->l_entrust_amount;
            tile->update();
        }
    }
}

void TfrmFutureQuickEntrust::ReceiveProcessed(const orders::TProcessedLists& Lists)
{
    // Shared by all five lists: drops null records and those without flag "G", then finds the tile
    // and the number for the log. The tile handed on may be null, so each callback tests it before
    // touching the counts.
    const auto each = [this](const orders::TEntrustEntities& list, auto&& apply) {
        for (const orders::TEntrustStoreEntity* r : list) {
            if (!r || r->c_launch_flag.trimmed() != u"G")
                continue;
            TfrmFutureQuickEntrustExample* tile = FindFutureTile(r->AutoTradeNo);
            apply(*r, tile, tile ? tile->FData.vc_rapid_no : QString::number(r->AutoTradeNo));
        }
    };
    // Status lines are logged whatever Params.LogDeal says; the lists below log only when it is
    // set.
    each(Lists.Status, [this](const orders::TEntrustStoreEntity& r, TfrmFutureQuickEntrustExample*, const QString& n) {
        const QString line = StatusLine(r);
        if (!line.isEmpty())
            WriteSchemaLog(n, line, Qt::white);
    });
    each(Lists.Deals, [this](const orders::TEntrustStoreEntity& r, TfrmFutureQuickEntrustExample* tile, const QString& n) {
        // This deal's lots: the record's total would count earlier deals again.
        if (tile)
            tile->AddDealAmount(r.LastDealAmount);
        // The setting governs the log alone; the lots have been added above either way. With a
        // last deal of 2 and a total of 5 dealt, the tile gains 2 and the line shows both figures.
        if (Params.LogDeal)
            WriteSchemaLog(n,
                           QStringLiteral("[成交数据] ") + Serial(r) + QStringLiteral("已经") + r.vc_entrust_status_name +
                               QLatin1Char(' ') + r.vc_report_code + QLatin1Char(' ') + r.vc_stock_name + QLatin1Char(' ') +
                               r.vc_entrust_direction_name + QStringLiteral(" 成交价格：") +
                               FormatFloatMask(r.LastDealPrice, u"#,##0.000") + QStringLiteral(" 成交数量: ") +
                               FormatFloatMask(r.LastDealAmount, u"#,##0") + QStringLiteral(" 总成交量：") +
                               FormatFloatMask(r.l_busin_amount, u"#,##0") + QStringLiteral(" 总成交额: ") +
                               FormatFloatMask(r.EN_BUSIN_BALANCE, u"#,##0.00") + QStringLiteral(" 账户:") + r.vc_fund_name +
                               (orders::IsUnitlessCompany() ? QString() : QStringLiteral(" 单元:") + r.vc_asset_name),
                           Qt::white);
    });
    // A wasted entrust is taken off with its full amount. Two lists share this step, one of them
    // after a status test.
    const auto waste = [this](const orders::TEntrustStoreEntity& r, TfrmFutureQuickEntrustExample* tile, const QString& n) {
        if (tile)
            tile->SubEntrustAmount(r.l_entrust_amount);
        if (Params.LogDeal)
            WriteSchemaLog(n,
                           QStringLiteral("[废单数据]") + Serial(r) + QStringLiteral("已经") + r.vc_entrust_status_name +
                               QLatin1Char(' ') + r.vc_report_code + QLatin1Char(' ') + r.vc_stock_name +
                               QStringLiteral(" 委托数量：") + QString::number(qint64(r.l_entrust_amount)),
                           Qt::white);
    };
    // A futures withdraw comes as 1008 too: only its wasted entrusts count here, the withdrawn
    // ones come once more in the last list.
    each(Lists.Waste, [&waste](const orders::TEntrustStoreEntity& r, TfrmFutureQuickEntrustExample* tile, const QString& n) {
        if (r.c_entrust_status.trimmed() == u"5")
            waste(r, tile, n);
    });
    // Every record of this list counts as wasted, so no status is tested.
    each(Lists.FutureWaste, waste);
    each(Lists.WithdrawSuc, [this](const orders::TEntrustStoreEntity& r, TfrmFutureQuickEntrustExample* tile,
                                   const QString& n) {
        if (tile)
            tile->SubEntrustAmount(r.l_cancel_amount);
        if (Params.LogDeal)
            WriteSchemaLog(n,
                           QStringLiteral("[撤成数据]") + Serial(r) + QStringLiteral("已经") + r.vc_entrust_status_name +
                               QLatin1Char(' ') + r.vc_report_code + QLatin1Char(' ') + r.vc_stock_name +
                               QStringLiteral(" 撤单数量：") + QString::number(qint64(r.l_cancel_amount)),
                           Qt::white);
    });
}

}  // namespace futures
