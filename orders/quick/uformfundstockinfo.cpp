/*
 * Fills a flat grid with one operator's holdings and passes the double-clicked row to whoever has
 * set OnHoldingSelect. The constructor builds the grid once through setupUi; FormShow then loads
 * it, and RefreshHoldings can be called again at will. The base's query, kwqrybase, fetches the
 * rows and kwtrqrybase presents them, so the two are opened and closed as a pair. Codes appear as
 * names in the grid, while the double click reads the row's fields for the unit and the security.
 */
#include "orders/quick/uformfundstockinfo.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/kwbutton.h"

#include <QAbstractItemView>

namespace orders {

namespace {

constexpr uint8_t kS = kwfield::ftString, kF = kwfield::ftFloat;

// One table serves both AddQueryColumns and HideQueryColumns, so a field is declared once and its
// shown flag travels with it. vc_inter_code has to stay although it is not displayed:
// HoldingDblClick reads it from the row.
constexpr TDataGridColumn kColumns[] = {
    {.field = "c_market_no", .type = kS, .title = "交易市场"},
    {.field = "vc_report_code", .type = kS, .title = "证券代码"},
    {.field = "vc_stock_name", .type = kS, .title = "证券名称"},
    {.field = "l_current_amount", .type = kF, .title = "持仓数量", .format = "#,##0"},
    {.field = "l_fund_id", .type = kS, .title = "账户"},
    {.field = "l_asset_id", .type = kS, .title = "单元"},
    // Row fields the grid does not show.
    {.field = "vc_inter_code", .type = kS, .title = "", .shown = false},
    {.field = "en_last_price", .type = kF, .title = "最新价", .shown = false},
    {.field = "en_downlimited_price", .type = kF, .title = "", .shown = false},
    {.field = "en_uplimited_price", .type = kF, .title = "", .shown = false},
    {.field = "en_yesterday_close_price", .type = kF, .title = "", .shown = false},
    {.field = "en_open_price", .type = kF, .title = "", .shown = false},
    {.field = "en_max_price", .type = kF, .title = "", .shown = false},
    {.field = "en_min_price", .type = kF, .title = "", .shown = false},
    {.field = "c_stop_flag", .type = kS, .title = "", .shown = false},
};

// Kind 'm' looks up a market and 'f' a fund; any other letter falls through to the asset lookup.
// The Code fallback is requested for names that cannot be found.
QString CachedName(char Kind, const QString& Key)
{
    if (Kind == 'm')
        return MarketName(Key, TNameFallback::Code);
    if (Kind == 'f')
        return FundName(Key, TNameFallback::Code);
    return AssetName(Key, TNameFallback::Code);
}

}  // namespace

TfrmFundStockInfo::TfrmFundStockInfo(QWidget* owner) : TfrmMainDetailBase(owner)
{
    setupUi();
}

TfrmFundStockInfo::~TfrmFundStockInfo()
{
    // The tree view closes before the query that feeds it, in the same order as in
    // RefreshHoldings.
    kwtrqrybase->Close();
    kwqrybase->Close();
}

void TfrmFundStockInfo::setupUi()
{
    setObjectName(QStringLiteral("frmFundStockInfo"));
    SetCaption(QStringLiteral("持仓查询"));
    MinLoadInterval = 0;
    kwqrybase->SetCheckFieldExist(false);
    kwqrybase->SetQueryName(QStringLiteral("FundStockQuery"));
    AddQueryColumns(kColumns);
    HideQueryColumns(kColumns);
    BuildFlatTree();
    // A flat list of holdings: no tree column, no count of classification rows under it.
    DBGridEh1->setColumnHidden(kwtrqrybasetheLayerField->Index, true);
    kwtrqrybase->CloseFooterDraw = true;
    // These handlers supply display text for the three code columns; the row's unit number is
    // still needed as a number by HoldingDblClick.
    kwtrqrybase->FieldByName(u"c_market_no"_qs).OnGetText = [](int, const QString& own) { return CachedName('m', own); };
    kwtrqrybase->FieldByName(u"l_fund_id"_qs).OnGetText = [](int, const QString& own) { return CachedName('f', own); };
    kwtrqrybase->FieldByName(u"l_asset_id"_qs).OnGetText = [](int, const QString& own) { return CachedName('a', own); };
    // The desk's F5 refreshes the pane; its own button does nothing.
    btnReflush->hide();
    btnQuery->hide();
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this] { HoldingDblClick(); });
}

// Two conditions joined by the character 0x01. Operator "7" gives "l_operator_no= 7", then 0x01,
// then "c_stock_type = 'F'". The number goes in unquoted and exactly as passed, so the caller must
// hand over plain digits.
QString TfrmFundStockInfo::HoldingsCondition(const QString& OperatorNo)
{
    return QStringLiteral("l_operator_no= ") + OperatorNo + QChar(0x01) + QStringLiteral("c_stock_type = '") +
           QStringLiteral("F") + QStringLiteral("'");
}

void TfrmFundStockInfo::FormShow()
{
    TfrmMainDetailBase::FormShow();
    // Hidden again after the base's own show step, so that the layer column stays out of sight
    // whatever that step does to the grid.
    DBGridEh1->setColumnHidden(kwtrqrybasetheLayerField->Index, true);
    RefreshHoldings();
    KeepColumnsFitted(DBGridEh1);
}

void TfrmFundStockInfo::RefreshHoldings()
{
    try {
        QString op;
        GetOperatorNo(op);
        kwtrqrybase->Close();
        kwqrybase->Close();
        // The round trip through toLongLong leaves digits alone: " 7 " becomes "7", and text that
        // is no number becomes "0".
        kwqrybase->SetQueryCondition(HoldingsCondition(QString::number(op.trimmed().toLongLong())));
        kwqrybase->Open();
        kwtrqrybase->Open();
        kwtrqrybase->First();
    } catch (const std::exception& e) {
        // The pane keeps its rows; the next F5 tries again.
        WritePaneLog(QString::fromUtf8(e.what()));
    }
}

void TfrmFundStockInfo::HoldingDblClick()
{
    // A double click counts only with an open, non-empty grid and a hook in place; the hook is
    // empty whenever no ticket is attached.
    if (!kwtrqrybase->Active() || kwtrqrybase->IsEmpty() || !OnHoldingSelect)
        return;
    OnHoldingSelect(this, kwtrqrybase->FieldByName(u"l_asset_id"_qs).AsString().toInt(),
                    kwtrqrybase->FieldByName(u"vc_inter_code"_qs).AsString());
}

}  // namespace orders
