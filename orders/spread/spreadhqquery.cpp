#include "orders/spread/spreadhqquery.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/forms/syspublic.h"
#include "futures/services/futurepublic.h"
#include "orders/quick/quickprices.h"
#include "orders/services/views/formqueryclientdatabase.h"
#include "orders/spread/formspreadingtrade.h"
#include "orders/spread/selectspreadstock.h"
#include "quotes/hqinterface.h"
#include "quotes/hqpacket.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSet>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace orders {

namespace {

const QString kLayoutFile = QStringLiteral("future");
const QString kLayoutSection = QStringLiteral("TfrmSpreadHQQuery_dbgBaseHQ");
constexpr int kSnapshotBatch = 50;
constexpr int kSnapshotWaitMs = 2000;
constexpr double kTolerance = 0.00001;

struct TColumn {
    const char* Field;
    const char* Title;
    int Width;
    uint8_t Type;
};
// The grid's columns in design order, then the line's other fields (hidden).
const TColumn kColumns[] = {
    {"vc_report_code", "合约代码", 78, kwfield::ftString},
    {"vc_stock_name", "合约名称", 79, kwfield::ftString},
    {"c_market_no", "交易市场", 69, kwfield::ftString},
    {"en_basic_diff", "基差", 72, kwfield::ftFloat},
    {"en_last_price", "最新价", 54, kwfield::ftFloat},
    {"en_updown_price", "涨跌", 58, kwfield::ftFloat},
    {"en_buy_price1", "买价", 48, kwfield::ftFloat},
    {"l_buy_amount1", "买量", 58, kwfield::ftFloat},
    {"en_sale_price1", "卖价", 55, kwfield::ftFloat},
    {"l_sale_amount1", "卖量", 64, kwfield::ftFloat},
    {"l_market_deal_amount", "成交量", 64, kwfield::ftFloat},
    {"en_max_price", "最高价", 64, kwfield::ftFloat},
    {"en_min_price", "最低价", 64, kwfield::ftFloat},
    {"en_uplimited_price", "涨停", 64, kwfield::ftFloat},
    {"en_downlimited_price", "跌停", 64, kwfield::ftFloat},
    {"en_pre_price", "昨结算", 64, kwfield::ftFloat},
    {"en_open_price", "开盘价", 64, kwfield::ftFloat},
    {"vc_currency_name", "币种", 52, kwfield::ftString},
    {"vc_inter_code", nullptr, 0, kwfield::ftString},
    {"vc_target_code", nullptr, 0, kwfield::ftString},
    {"l_multiple", nullptr, 0, kwfield::ftInteger},
    {"en_price_interval", nullptr, 0, kwfield::ftFloat},
    {"en_yesterday_close_price", nullptr, 0, kwfield::ftFloat},
};
constexpr int kShownColumns = 18;

QString Text(const char* s)
{
    return s ? GbkDecode(s) : QString();
}

bool Among(const QString& Field, std::initializer_list<const char*> Names)
{
    for (const char* n : Names)
        if (Field == QLatin1String(n))
            return true;
    return false;
}

// The grid reads its texts and colours from the board.
class TBoardModel : public TKwDataSetModel {
public:
    TBoardModel(TfrmSpreadHQQuery* Board, TKwDataSet* Rows) : TKwDataSetModel(Rows, Board), board_(Board) { }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const QString field = DataSet()->Fields(index.column()).FieldName();
        if (role == Qt::DisplayRole)
            return board_->CellText(index.row(), field);
        if (role == Qt::ForegroundRole) {
            const QColor c = board_->CellColor(index.row(), field);
            return c.isValid() ? QVariant(c) : QVariant();
        }
        if (role == Qt::FontRole && Among(field, {"en_last_price", "en_buy_price1", "en_sale_price1", "en_max_price",
                                                  "en_min_price", "en_open_price", "en_updown_price", "en_basic_diff"})) {
            QFont f = board_->font();
            f.setBold(true);
            return f;
        }
        return TKwDataSetModel::data(index, role);
    }

private:
    TfrmSpreadHQQuery* board_;
};

}  // namespace

RQHRealTime ToRealTime(const TAutoPushHQ& Reply)
{
    RQHRealTime q;
    q.Code = Reply.Code().left(6);
    q.Market = MarketTypeToMarketNo(Reply.MarketType());
    for (std::size_t i = 0; i < q.Values.size(); ++i) {
        const double v = Reply.PayloadU32(36 + 4 * i);
        const bool thousandths = i <= 3 || i == 6 || i == 8 || (i >= 10 && i <= 16) || i == 23;
        q.Values[i] = thousandths ? v / 1000 : v;
    }
    return q;
}

QByteArray SubscriptionEntries(const QStringList& Keys)
{
    QByteArray entries;
    for (const QString& key : Keys) {
        const QStringList parts = key.split(QLatin1Char('|'));
        QByteArray entry(7, '\0');
        const QByteArray market = parts.value(2).toLatin1();
        const QByteArray code = parts.value(1).toLatin1().left(6);
        entry[0] = market.isEmpty() ? '\0' : market[0];
        for (int i = 0; i < code.size(); ++i)
            entry[1 + i] = code[i];
        entries += entry;
    }
    return entries;
}

// ---- the callback ---------------------------------------------------------------------

std::int32_t TfrmSpreadHQQuery::THqCallBack::QueryInterface(const void*, void** object)
{
    if (object)
        *object = nullptr;
    return -1;
}

std::uint32_t TfrmSpreadHQQuery::THqCallBack::Release()
{
    const std::uint32_t left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

void TfrmSpreadHQQuery::THqCallBack::OnHqData(std::int32_t, std::int32_t, void* Reply, std::int32_t Length)
{
    if (!Reply)
        return;
    // The holder gives the reply back to the library.
    TAutoPushHQ hq;
    const bool realTime = GetHqReplyType(Reply) == 2561;
    if (!hq.AssignReply(Reply, Length) || !realTime || hq.Kind() != hskFutures)
        return;
    Queue(std::make_unique<RQHRealTime>(ToRealTime(hq)));
}

void TfrmSpreadHQQuery::THqCallBack::Queue(std::unique_ptr<RQHRealTime> Quote)
{
    std::lock_guard<std::mutex> lock(lock_);
    queue_.push_back(std::move(Quote));
}

std::vector<std::unique_ptr<RQHRealTime>> TfrmSpreadHQQuery::THqCallBack::TakeAll()
{
    std::lock_guard<std::mutex> lock(lock_);
    return std::exchange(queue_, {});
}

bool TfrmSpreadHQQuery::THqCallBack::Empty()
{
    std::lock_guard<std::mutex> lock(lock_);
    return queue_.empty();
}

// ---- the board ------------------------------------------------------------------------

TfrmSpreadHQQuery::TfrmSpreadHQQuery(TfrmSpreadingTrade* Host) : TKwForm(Host), host_(Host)
{
    setupUi();
    callback_ = new THqCallBack;
    qryBaseHQ->CreateDataSet();
    LoadSelection();
    ready_ = true;
    tmrRefHQ->start();
}

TfrmSpreadHQQuery::~TfrmSpreadHQQuery()
{
    SubscribeKeys(subscribed_, false);
    ready_ = false;
    tmrRefHQ->stop();
    SaveGridLayout(dbgBaseHQ, kLayoutFile, kLayoutSection);
    callback_->Release();
}

void TfrmSpreadHQQuery::setupUi()
{
    setObjectName(QStringLiteral("frmSpreadHQQuery"));
    SetCaption(QStringLiteral("期现套利行情查询"));
    SetClientSize(935, 494);
    QFont f(QStringLiteral("宋体"));
    f.setPointSize(9);
    setFont(f);
    auto* root = new QVBoxLayout(Client());
    root->setContentsMargins(0, 0, 0, 0);
    dbgBaseHQ = new QTableView(Client());
    dbgBaseHQ->setObjectName(QStringLiteral("dbgBaseHQ"));
    dbgBaseHQ->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgBaseHQ->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgBaseHQ->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgBaseHQ->horizontalHeader()->setSectionsMovable(true);
    dbgBaseHQ->horizontalHeader()->setSortIndicatorShown(true);
    dbgBaseHQ->verticalHeader()->hide();
    root->addWidget(dbgBaseHQ, 1);
    auto* bottom = new QWidget(Client());
    bottom->setObjectName(QStringLiteral("pnlBottom"));
    bottom->setFixedHeight(26);
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(0, 0, 2, 0);
    row->addStretch(1);
    btnDefineStock = new QToolButton(bottom);
    btnDefineStock->setObjectName(QStringLiteral("btnDefineStock"));
    btnDefineStock->setText(QStringLiteral("行情设置"));
    row->addWidget(btnDefineStock);
    root->addWidget(bottom);

    qryBaseHQ = new TKWQuery(this);
    qryBaseHQ->setObjectName(QStringLiteral("qryBaseHQ"));
    for (const TColumn& c : kColumns)
        qryBaseHQ->AddField(QString::fromLatin1(c.Field), c.Type, c.Type == kwfield::ftString ? 64 : 0);
    qryBaseHQ->CreateDataSet();
    model_ = new TBoardModel(this, qryBaseHQ);
    for (int i = 0; i < kShownColumns; ++i)
        model_->setHeaderData(i, Qt::Horizontal, QString::fromUtf8(kColumns[i].Title));
    dbgBaseHQ->setModel(model_);
    const auto arrange = [this] {
        for (int i = 0; i < int(std::size(kColumns)); ++i) {
            if (i < kShownColumns)
                dbgBaseHQ->setColumnWidth(i, kColumns[i].Width);
            else
                dbgBaseHQ->setColumnHidden(i, true);
        }
    };
    arrange();
    KeepHeaderAcrossResets(dbgBaseHQ, model_, arrange);
    // Lines keep the file's order until a title is clicked.
    connect(dbgBaseHQ->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        QHeaderView* h = dbgBaseHQ->horizontalHeader();
        const Qt::SortOrder order = h->sortIndicatorSection() == logical && h->sortIndicatorOrder() == Qt::AscendingOrder
                                        ? Qt::DescendingOrder
                                        : Qt::AscendingOrder;
        h->setSortIndicator(logical, order);
        model_->sort(logical, order);
    });

    tmrRefHQ = new QTimer(this);
    tmrRefHQ->setObjectName(QStringLiteral("tmrRefHQ"));
    tmrRefHQ->setInterval(100);
    connect(tmrRefHQ, &QTimer::timeout, this, [this] {
        if (ready_)
            ApplyQueuedQuotes();
    });
    connect(dbgBaseHQ, &QAbstractItemView::doubleClicked, this, [this] { dbgBaseHQDblClick(); });
    connect(dbgBaseHQ->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        if (i.isValid() && !writing_)
            qryBaseHQ->SetRecNo(i.row() + 1);
    });
    connect(btnDefineStock, &QToolButton::clicked, this, [this] { btnDefineStockClick(); });
}

void TfrmSpreadHQQuery::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    RestoreGridLayout(dbgBaseHQ, kLayoutFile, kLayoutSection);
}

double TfrmSpreadHQQuery::TargetPrice(const QString& TargetCode)
{
    if (targetRead_ && TargetCode == targetCode_)
        return targetPrice_;
    targetCode_ = TargetCode;
    targetRead_ = true;
    targetPrice_ = 0;
    TKWQuery q;
    q.SetQueryName(QStringLiteral("FutureHQDiff"));
    q.SetQueryCondition(QStringLiteral("vc_inter_code='") + TargetCode + QStringLiteral("'"));
    q.Open();
    if (!q.IsEmpty())
        targetPrice_ = q.FieldByName(QStringLiteral("en_target_last_price")).AsFloat();
    return targetPrice_;
}

void TfrmSpreadHQQuery::PostLine()
{
    TKwDataSet& d = *qryBaseHQ;
    const QString market = d.FieldByName(QStringLiteral("c_market_no")).AsString();
    if (!market.isEmpty() && QStringLiteral("7;Y").contains(market)) {
        // A failing underlying query leaves the basis empty; the line is written all the same.
        try {
            const double price = TargetPrice(d.FieldByName(QStringLiteral("vc_target_code")).AsString());
            d.FieldByName(QStringLiteral("en_basic_diff"))
                .SetValue(d.FieldByName(QStringLiteral("en_last_price")).AsFloat() - price);
        } catch (const std::exception&) {
            targetRead_ = false;
            d.FieldByName(QStringLiteral("en_basic_diff")).Clear();
        }
    }
    d.Post();
}

void TfrmSpreadHQQuery::LoadSelection()
{
    const QString path = SelectSpreadStockFile();
    if (!QFileInfo::exists(path) || writing_)
        return;
    QString op;
    GetOperatorNo(op);
    const std::vector<TSpreadStockRow> lines = ReadSpreadStocks(path, op);
    writing_ = true;
    if (qryBaseHQ->Active())
        qryBaseHQ->EmptyDataSet();
    else
        qryBaseHQ->CreateDataSet();
    if (lines.empty()) {
        writing_ = false;
        return;
    }
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
    TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
    QStringList fresh;
    QSet<QString> shown;
    qryBaseHQ->BeginUpdate();
    try {
        for (const TSpreadStockRow& line : lines) {
            if (shown.contains(line.InterCode) || !line.Checked)
                continue;
            shown.insert(line.InterCode);
            const RStockinfo* s = stocks.get() ? stocks->GetStock(line.InterCode) : nullptr;
            const RFuturesinfo* fu = futures.get() ? futures->GetFutures(line.InterCode) : nullptr;
            TKwDataSet& d = *qryBaseHQ;
            d.Append();
            const auto set = [&d](const char* f, const QVariant& v) { d.FieldByName(QString::fromLatin1(f)).SetValue(v); };
            set("vc_inter_code", line.InterCode);
            if (s) {
                set("c_market_no", Text(s->Market));
                set("vc_report_code", Text(s->ReportCode));
                set("vc_stock_name", Text(s->Name));
                set("en_yesterday_close_price", s->PreClosePrice);
                QString currency;
                if (currencies.get())
                    currencies->GetCurrencyName(Text(s->Currency), currency);
                set("vc_currency_name", currency);
            }
            if (fu) {
                set("vc_target_code", Text(fu->TargetCode));
                set("en_pre_price", fu->PreSettlePrice);
                set("l_multiple", int(fu->Multiple));
            }
            set("en_price_interval", futures::GetFutureTick(line.InterCode));
            PostLine();
            const QString key = line.InterCode + QLatin1Char('|') + (s ? Text(s->ReportCode) : QString()) +
                                QLatin1Char('|') + (s ? Text(s->Market) : QString());
            if (!subscribed_.contains(key)) {
                subscribed_ << key;
                fresh << key;
            }
        }
    } catch (...) {
        qryBaseHQ->EndUpdate();
        writing_ = false;
        throw;
    }
    qryBaseHQ->EndUpdate();
    writing_ = false;
    RequestSnapshots(fresh);
    SubscribeKeys(fresh, true);
}

void TfrmSpreadHQQuery::RequestSnapshots(const QStringList& Keys)
{
    std::vector<int> pending;
    const auto collect = [&] {
        for (int id : pending) {
            try {
                TAutoPushHQ hq;
                if (hq.AssignReply(HqGetReply(id, kSnapshotWaitMs)))
                    callback_->Queue(std::make_unique<RQHRealTime>(ToRealTime(hq)));
            } catch (const std::exception&) {
                // That line waits for its first push.
            }
        }
        pending.clear();
    };
    for (const QString& key : Keys) {
        const QStringList parts = key.split(QLatin1Char('|'));
        try {
            const int id = HqQueryAsynRealTime(parts.value(2), parts.value(1));
            if (id > 0)
                pending.push_back(id);
        } catch (const std::exception&) {
            // Without the quote library the board shows its lines without quotes.
            break;
        }
        if (int(pending.size()) == kSnapshotBatch)
            collect();
    }
    collect();
}

void TfrmSpreadHQQuery::SubscribeKeys(const QStringList& Keys, bool On)
{
    if (Keys.isEmpty())
        return;
    const QByteArray entries = SubscriptionEntries(Keys);
    try {
        if (On)
            SubscribeQuoteList(entries.constData(), int(Keys.size()), callback_);
        else
            UnsubscribeQuoteList(entries.constData(), int(Keys.size()), callback_);
    } catch (const std::exception&) {
        // Without the quote library nothing is pushed either.
    }
}

void TfrmSpreadHQQuery::ApplyQueuedQuotes()
{
    if (writing_)
        return;
    ready_ = false;
    writing_ = true;
    TKwDataSet& d = *qryBaseHQ;
    const int code = d.FieldByName(QStringLiteral("vc_report_code")).Index();
    const int market = d.FieldByName(QStringLiteral("c_market_no")).Index();
    const int inter = d.FieldByName(QStringLiteral("vc_inter_code")).Index();
    try {
        while (!callback_->Empty()) {
            std::vector<std::unique_ptr<RQHRealTime>> batch = callback_->TakeAll();
            const QString keep = d.IsEmpty() ? QString() : d.FieldByName(QStringLiteral("vc_inter_code")).AsString();
            d.BeginUpdate();
            try {
                for (const auto& q : batch) {
                    int row = -1;
                    for (int r = 0; r < d.RecordCount() && row < 0; ++r)
                        if (d.TextAt(r, code) == q->Code && d.TextAt(r, market) == q->Market)
                            row = r;
                    if (row < 0)
                        continue;
                    d.SetRecNo(row + 1);
                    d.Edit();
                    const auto set = [&d](const char* f, double v) { d.FieldByName(QString::fromLatin1(f)).SetValue(v); };
                    set("en_last_price", q->Last());
                    set("en_buy_price1", q->Bid());
                    set("l_buy_amount1", q->BidVolume());
                    set("en_sale_price1", q->Ask());
                    set("l_sale_amount1", q->AskVolume());
                    set("l_market_deal_amount", q->Volume());
                    set("en_max_price", q->High());
                    set("en_min_price", q->Low());
                    set("en_pre_price", q->PreSettle());
                    set("en_open_price", q->Open());
                    set("en_updown_price", q->Last() - q->PreSettle());
                    set("en_uplimited_price", q->UpLimit());
                    set("en_downlimited_price", q->DownLimit());
                    PostLine();
                }
            } catch (...) {
                d.EndUpdate();
                throw;
            }
            for (int r = 0; r < d.RecordCount() && !keep.isEmpty(); ++r)
                if (d.TextAt(r, inter) == keep) {
                    d.SetRecNo(r + 1);
                    break;
                }
            d.EndUpdate();
        }
    } catch (const std::exception&) {
        // The run ends quietly; the next tick goes on with the queue.
        if (d.State() == TKwDataSetState::dsEdit)
            d.Cancel();
    }
    writing_ = false;
    ready_ = true;
}

QString TfrmSpreadHQQuery::CellText(int Row, const QString& Field) const
{
    TKwDataSet& d = *qryBaseHQ;
    TKwField* f = d.FindField(Field);
    if (!f)
        return {};
    const QVariant v = d.ValueAt(Row, f->Index());
    if (v.isNull())
        return {};
    const auto num = [&d, Row](const char* n) {
        TKwField* x = d.FindField(QString::fromLatin1(n));
        return x ? d.ValueAt(Row, x->Index()).toDouble() : 0.0;
    };
    if (Field == QLatin1String("c_market_no")) {
        TMemStoreRef<IMarketinfo> markets("Marketinfo");
        const RMarketinfo* m = markets.get() ? markets->GetMarket(v.toString()) : nullptr;
        return m ? Text(m->Name) : v.toString();
    }
    if (Among(Field, {"l_buy_amount1", "l_sale_amount1", "l_market_deal_amount"}))
        return FormatFloatMask(v.toDouble(), u"#,##0");
    if (Field == QLatin1String("en_basic_diff"))
        return QString::number(v.toDouble(), 'g', 15);
    const bool price = Among(Field, {"en_last_price", "en_updown_price", "en_buy_price1", "en_sale_price1", "en_max_price",
                                     "en_min_price", "en_open_price", "en_pre_price", "en_yesterday_close_price",
                                     "en_uplimited_price", "en_downlimited_price"});
    if (!price)
        return v.toString();
    QString format;
    GetGroupedPriceFormat(QStringLiteral("7"), format, num("en_price_interval"));
    QString text = FormatFloatMask(v.toDouble(), format);
    const double against = Field == QLatin1String("en_last_price") ? num("en_pre_price") : 0;
    if (Field == QLatin1String("en_last_price") || Field == QLatin1String("en_updown_price")) {
        if (v.toDouble() - against > kTolerance)
            text += QStringLiteral("↑");
        else if (against - v.toDouble() > kTolerance)
            text += QStringLiteral("↓");
    }
    return text;
}

QColor TfrmSpreadHQQuery::CellColor(int Row, const QString& Field) const
{
    TKwDataSet& d = *qryBaseHQ;
    TKwField* f = d.FindField(Field);
    if (!f || !d.Active() || d.IsEmpty())
        return {};
    const QVariant v = d.ValueAt(Row, f->Index());
    if (v.isNull())
        return {};
    double against = 0;
    if (Among(Field, {"en_last_price", "en_buy_price1", "en_sale_price1", "en_max_price", "en_min_price", "en_open_price"}))
        against = d.ValueAt(Row, d.FieldByName(QStringLiteral("en_pre_price")).Index()).toDouble();
    else if (!Among(Field, {"en_updown_price", "en_basic_diff"}))
        return {};
    if (v.toDouble() - against > kTolerance)
        return Qt::red;
    if (against - v.toDouble() > kTolerance)
        return Qt::darkGreen;
    return {};
}

void TfrmSpreadHQQuery::dbgBaseHQDblClick()
{
    if (qryBaseHQ->IsEmpty())
        return;
    const QString inter = qryBaseHQ->FieldByName(QStringLiteral("vc_inter_code")).AsString();
    if (host_)
        host_->SwitchToTradePage(1);
    if (OnContractChosen)
        OnContractChosen(inter);
}

void TfrmSpreadHQQuery::btnDefineStockClick()
{
    {
        TfrmSelectSpreadStock picker(this);
        picker.exec();
    }
    LoadSelection();
}

}  // namespace orders
