#include "futures/holdings/futureholdings.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "futures/services/futuregrid.h"
#include "futures/services/futurepublic.h"
#include "orders/desk/gethqservice.h"
#include "orders/services/store/unitstockdatastore.h"

#include <QKeyEvent>
#include <QTableView>

namespace futures {

// ---- quote list ------------------------------------------------------------------------

TfrmHQQuery::TfrmHQQuery(QWidget* owner) : QWidget(owner), rows_(std::make_unique<TKwDataSet>())
{
    setObjectName(QStringLiteral("frmHQQuery"));
    setWindowTitle(QStringLiteral("行情查询"));
    const struct {
        const char* name;
        std::uint8_t type;
        int size;
    } columns[] = {
        {"vc_report_code", kwfield::ftString, 16}, {"vc_stock_name", kwfield::ftString, 40},
        {"en_last_price", kwfield::ftFloat, 0},    {"en_buy_price1", kwfield::ftFloat, 0},
        {"en_sale_price1", kwfield::ftFloat, 0},   {"en_high_price", kwfield::ftFloat, 0},
        {"en_low_price", kwfield::ftFloat, 0},     {"en_settlement_price", kwfield::ftFloat, 0},
        {"en_up_limit", kwfield::ftFloat, 0},      {"en_down_limit", kwfield::ftFloat, 0},
        {"vc_inter_code", kwfield::ftString, 16},  {"c_market_no", kwfield::ftString, 1},
    };
    for (const auto& c : columns)
        rows_->AddFieldDef(QLatin1String(c.name), c.type, c.size);
    rows_->CreateDataSet();
    model_ = new TKwDataSetModel(rows_.get(), this);
    dbgBaseHQ = MakeListGrid(this, "dbgBaseHQ", model_, QAbstractItemView::SingleSelection);
    connect(dbgBaseHQ, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) { Choose(i.row()); });
}

TfrmHQQuery::~TfrmHQQuery()
{
    dbgBaseHQ->setModel(nullptr);
}

std::vector<TfrmHQQuery::TContract> TfrmHQQuery::ListedContracts() const
{
    // The futures contracts of the markets the login company trades; each market is one of
    // the four futures digits, so the list is safe to write into the statement.
    QString markets;
    FilterMarketNos(GetCompanyMarketList().remove(QLatin1Char(',')), QStringLiteral("Q"), markets);
    QStringList quoted;
    for (const QChar m : markets)
        if (IsFutureMarket(QString(m)))
            quoted << QLatin1Char('\'') + m + QLatin1Char('\'');
    std::vector<TContract> listed;
    if (quoted.isEmpty())
        return listed;
    TKwDataSet q;
    q.SetSQLText(QStringLiteral("select vc_inter_code, vc_report_code, vc_stock_name, c_market_no from tstockinfo "
                                "where c_status = '1' and c_market_no in (%1) order by c_market_no, vc_report_code")
                     .arg(quoted.join(QLatin1Char(','))));
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        listed.push_back({q.FieldByName(QStringLiteral("vc_inter_code")).AsString(),
                          q.FieldByName(QStringLiteral("c_market_no")).AsString(),
                          q.FieldByName(QStringLiteral("vc_report_code")).AsString(),
                          q.FieldByName(QStringLiteral("vc_stock_name")).AsString()});
    return listed;
}

namespace {

void SetQuoteFields(TKwDataSet& rows, const orders::TOutHQDetail& q)
{
    rows.FieldByName(QStringLiteral("en_last_price")).SetValue(q.LastPrice);
    rows.FieldByName(QStringLiteral("en_buy_price1")).SetValue(q.BuyPrice1);
    rows.FieldByName(QStringLiteral("en_sale_price1")).SetValue(q.SellPrice1);
    rows.FieldByName(QStringLiteral("en_high_price")).SetValue(q.HighPrice);
    rows.FieldByName(QStringLiteral("en_low_price")).SetValue(q.LowPrice);
    rows.FieldByName(QStringLiteral("en_settlement_price")).SetValue(q.SettlementPrice);
    rows.FieldByName(QStringLiteral("en_up_limit")).SetValue(q.FutUpperLimit);
    rows.FieldByName(QStringLiteral("en_down_limit")).SetValue(q.FutLowerLimit);
}

// The snapshots of the requests; none when the call failed (the contracts show without quotes).
std::vector<std::unique_ptr<orders::TOutHQDetail>> Snapshots(const std::vector<orders::TGetHqInput>& Requests)
{
    std::vector<std::unique_ptr<orders::TOutHQDetail>> quotes(Requests.size());
    if (!Requests.empty() && !orders::GetHqDetail(orders::kHqDetailFutures, Requests, quotes))
        for (auto& q : quotes)
            q.reset();
    return quotes;
}

const orders::TOutHQDetail* QuoteOf(const std::vector<std::unique_ptr<orders::TOutHQDetail>>& Quotes, const QString& Market,
                                    const QString& Code)
{
    for (const auto& r : Quotes)  // by code, not by position
        if (r && r->ReportCode == Code && r->MarketNo == Market)
            return r.get();
    return nullptr;
}

}  // namespace

void TfrmHQQuery::Refresh()
{
    std::vector<orders::TGetHqInput> requests;
    std::vector<std::pair<QString, QString>> contracts;  // inter code, name
    for (const TContract& c : ListedContracts()) {
        orders::TGetHqInput in;
        in.c_market_no = c.Market;
        in.vc_report_code = c.ReportCode;
        requests.push_back(in);
        contracts.emplace_back(c.InterCode, c.Name);
    }
    const auto quotes = Snapshots(requests);
    rows_->EmptyDataSet();
    for (size_t i = 0; i < requests.size(); ++i) {
        rows_->Append();
        rows_->FieldByName(QStringLiteral("vc_report_code")).SetValue(requests[i].vc_report_code);
        rows_->FieldByName(QStringLiteral("vc_stock_name")).SetValue(contracts[i].second);
        rows_->FieldByName(QStringLiteral("vc_inter_code")).SetValue(contracts[i].first);
        rows_->FieldByName(QStringLiteral("c_market_no")).SetValue(requests[i].c_market_no);
        if (const orders::TOutHQDetail* q = QuoteOf(quotes, requests[i].c_market_no, requests[i].vc_report_code))
            SetQuoteFields(*rows_, *q);
        rows_->Post();
    }
}

void TfrmHQQuery::UpdateQuotes()
{
    // Row by row, so that the grid keeps its selection and scroll position.
    std::vector<orders::TGetHqInput> requests;
    for (int r = 0; r < rows_->RecordCount(); ++r) {
        rows_->SetRecNo(r + 1);
        orders::TGetHqInput in;
        in.c_market_no = rows_->FieldByName(QStringLiteral("c_market_no")).AsString();
        in.vc_report_code = rows_->FieldByName(QStringLiteral("vc_report_code")).AsString();
        requests.push_back(in);
    }
    const auto quotes = Snapshots(requests);
    for (size_t i = 0; i < requests.size(); ++i) {
        const orders::TOutHQDetail* q = QuoteOf(quotes, requests[i].c_market_no, requests[i].vc_report_code);
        if (!q)
            continue;
        rows_->SetRecNo(int(i) + 1);
        rows_->Edit();
        SetQuoteFields(*rows_, *q);
        rows_->Post();
    }
}

bool TfrmHQQuery::RowData(int Row, RHqEntrData& Data) const
{
    if (Row < 0 || Row >= rows_->RecordCount())
        return false;
    rows_->SetRecNo(Row + 1);
    Data = RHqEntrData{};
    Data.vc_inter_code = rows_->FieldByName(QStringLiteral("vc_inter_code")).AsString();
    Data.c_market_no = rows_->FieldByName(QStringLiteral("c_market_no")).AsString();
    Data.vc_report_code = rows_->FieldByName(QStringLiteral("vc_report_code")).AsString();
    Data.vc_stock_name = rows_->FieldByName(QStringLiteral("vc_stock_name")).AsString();
    Data.en_last_price = rows_->FieldByName(QStringLiteral("en_last_price")).AsFloat();
    Data.en_buy_price1 = rows_->FieldByName(QStringLiteral("en_buy_price1")).AsFloat();
    Data.en_sale_price1 = rows_->FieldByName(QStringLiteral("en_sale_price1")).AsFloat();
    Data.en_pre_settlement_price = rows_->FieldByName(QStringLiteral("en_settlement_price")).AsFloat();
    return true;
}

void TfrmHQQuery::Choose(int Row)
{
    RHqEntrData data;
    if (OnRowChosen && RowData(Row, data))
        OnRowChosen(data);
}

void TfrmHQQuery::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Choose(dbgBaseHQ->currentIndex().row());
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- holdings --------------------------------------------------------------------------

struct TfrmStockHolding::TInfo : orders::TRefreshDataInfoBase { };

TfrmStockHolding::TfrmStockHolding(QWidget* owner)
    : QWidget(owner), all_(std::make_unique<TKwDataSet>()), rows_(std::make_unique<TKwDataSet>()),
      info_(std::make_unique<TInfo>())
{
    setObjectName(QStringLiteral("frmStockHolding"));
    setWindowTitle(QStringLiteral("持仓查询"));
    orders::CreateUnitStockFields(*all_);
    orders::CreateUnitStockFields(*rows_);
    model_ = new TKwDataSetModel(rows_.get(), this);
    dbgrHolding = MakeListGrid(this, "dbgrHolding", model_, QAbstractItemView::SingleSelection);
    connect(dbgrHolding, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) { Choose(i.row()); });
    Refresh();
}

TfrmStockHolding::~TfrmStockHolding()
{
    dbgrHolding->setModel(nullptr);
    if (attached_)
        orders::GetUnitStockStore().UnregisterLeaf(this);
}

void TfrmStockHolding::Refresh()
{
    attached_ = orders::GetUnitStockStore().AttachControl(this, info_.get()) || attached_;
}

bool TfrmStockHolding::event(QEvent* e)
{
    if (e->type() == WindowMessageType(kWmLoadDataEnd)) {
        orders::TUnitStockStoreManager& store = orders::GetUnitStockStore();
        store.OnDataLoaded();
        Fill();
        store.RegisterLeaf(
            this, info_.get(), [](const orders::TUnitStockEntities&) {},
            [this](const orders::TUnitStockEntities&) {
                QMetaObject::invokeMethod(
                    this, [this] { Fill(); }, Qt::QueuedConnection);
            });
        attached_ = true;
        return true;
    }
    return QWidget::event(e);
}

void TfrmStockHolding::Fill()
{
    int total = 0;
    orders::GetUnitStockStore().FillDataSet(*all_, nullptr, 2, total, info_.get());
    rows_->EmptyDataSet();
    const int columns = all_->FieldCount();
    for (all_->First(); !all_->Eof(); all_->Next()) {
        if (!IsFutureMarket(all_->FieldByName(QStringLiteral("c_market_no")).AsString()))
            continue;
        rows_->Append();
        for (int c = 0; c < columns; ++c)
            rows_->Fields(c).SetValue(all_->Fields(c).Value());
        rows_->Post();
    }
}

bool TfrmStockHolding::RowData(int Row, RStockHoldData& Data) const
{
    if (Row < 0 || Row >= rows_->RecordCount())
        return false;
    rows_->SetRecNo(Row + 1);
    Data = RStockHoldData{};
    Data.l_asset_id = rows_->FieldByName(QStringLiteral("l_asset_id")).AsInteger();
    Data.vc_inter_code = rows_->FieldByName(QStringLiteral("vc_inter_code")).AsString();
    Data.vc_report_code = rows_->FieldByName(QStringLiteral("vc_report_code")).AsString();
    Data.en_last_price = rows_->FieldByName(QStringLiteral("en_last_price")).AsFloat();
    Data.c_position_flag = rows_->FieldByName(QStringLiteral("c_position_direction")).AsString();
    Data.l_available_amount = rows_->FieldByName(QStringLiteral("l_usable_amount")).AsInteger();
    Data.c_market_no = rows_->FieldByName(QStringLiteral("c_market_no")).AsString();
    return true;
}

void TfrmStockHolding::Choose(int Row)
{
    RStockHoldData data;
    if (OnRowChosen && RowData(Row, data))
        OnRowChosen(data);
}

void TfrmStockHolding::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Choose(dbgrHolding->currentIndex().row());
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

TfrmStockHolding* CreateStockHoldingForm(QWidget* Owner)
{
    return new TfrmStockHolding(Owner);
}

}  // namespace futures
