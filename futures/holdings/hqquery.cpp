/*
 * Shows futures quotes and the operator's positions in one grid, in a full and a compact form told
 * apart by lite_. Rows come from the self-selected list (LoadSelfStocks) and from the positions
 * query (RefreshPositions), and their keys go into subscriptions_. Pushed quotes wait in callback_
 * until a tick of tmrRefHQ lets ApplyPushedQuotes write them under gridLock_. The methods share
 * the single cursor of qryBaseHQ, so a row is located right before it is read or written. Row
 * actions copy the current row first and then pass it to the closing or withdrawal code.
 */
#include "futures/holdings/hqquery.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/forms/syspublic.h"
#include "futures/holdings/frmfutureselectstock.h"
#include "futures/holdings/holdingorders.h"
#include "futures/holdings/hqpositionmerge.h"
#include "framework/ui/controls/datagrid.h"
#include "futures/services/futurepublic.h"
#include "orders/quick/quickentrustpublic.h"
#include "orders/services/entrust/entrustsupport.h"
#include "quotes/hqinterface.h"
#include "quotes/hqpacket.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace futures {

namespace {

// Prices closer than this count as equal, so a rounding difference in a double neither colours a
// cell nor draws an arrow.
constexpr double kEps = 0.00001;
// Counted by timer ticks: about 2 seconds at the full form's 100 ms and about 10 seconds at the
// compact pane's 500 ms.
constexpr int kSubscribeAttempts = 20;
const QColor kRise(Qt::red), kFall(0, 128, 0);

// The columns of qryBaseHQ. The names are looked up as text all over this code, in TQuoteFields,
// the model and WriteSide, so a rename here has to be made there too. Only the string entries
// carry a size. Each position text needs room for four numbers and their separators.
const struct {
    const char* name;
    std::uint8_t type;
    int size;
} kFields[] = {
    {"l_is_tip", kwfield::ftInteger, 0},
    {"vc_report_code", kwfield::ftString, 20},
    {"vc_stock_name", kwfield::ftString, 40},
    {"c_market_no", kwfield::ftString, 1},
    {"en_last_price", kwfield::ftFloat, 0},
    {"en_updown_price", kwfield::ftFloat, 0},
    {"vc_long_position", kwfield::ftString, 60},
    {"vc_short_position", kwfield::ftString, 60},
    {"en_avg_price", kwfield::ftFloat, 0},
    {"en_today_avg_price", kwfield::ftFloat, 0},
    {"en_profit", kwfield::ftFloat, 0},
    {"en_buy_price1", kwfield::ftFloat, 0},
    {"l_buy_amount1", kwfield::ftFloat, 0},
    {"en_sale_price1", kwfield::ftFloat, 0},
    {"l_sale_amount1", kwfield::ftFloat, 0},
    {"l_market_deal_amount", kwfield::ftFloat, 0},
    {"en_max_price", kwfield::ftFloat, 0},
    {"en_min_price", kwfield::ftFloat, 0},
    {"en_uplimited_price", kwfield::ftFloat, 0},
    {"en_downlimited_price", kwfield::ftFloat, 0},
    {"en_pre_price", kwfield::ftFloat, 0},
    {"en_open_price", kwfield::ftFloat, 0},
    {"vc_currency_name", kwfield::ftString, 20},
    {"l_sort_field", kwfield::ftInteger, 0},
    {"vc_inter_code", kwfield::ftString, 20},
    {"en_yesterday_close_price", kwfield::ftFloat, 0},
    {"l_multiple", kwfield::ftInteger, 0},
    {"en_price_interval", kwfield::ftFloat, 0},
    {"en_last_price2", kwfield::ftFloat, 0},
    {"en_updown_price2", kwfield::ftFloat, 0},
    {"en_price1", kwfield::ftFloat, 0},
    {"en_price2", kwfield::ftFloat, 0},
    {"l_price1_dir", kwfield::ftInteger, 0},
    {"l_price2_dir", kwfield::ftInteger, 0},
    {"vc_hot_key", kwfield::ftString, 5},
    {"l_default_amount", kwfield::ftFloat, 0},
    {"l_is_unitstock", kwfield::ftInteger, 0},
    {"l_long_amount", kwfield::ftFloat, 0},
    {"l_short_amount", kwfield::ftInteger, 0},
    {"l_long_today_amount", kwfield::ftFloat, 0},
    {"l_short_today_amount", kwfield::ftFloat, 0},
    {"en_long_cost", kwfield::ftFloat, 0},
    {"en_short_cost", kwfield::ftFloat, 0},
    {"l_today_long_open_amount", kwfield::ftFloat, 0},
    {"en_today_long_open_value", kwfield::ftFloat, 0},
    {"l_today_short_open_amount", kwfield::ftFloat, 0},
    {"en_today_short_open_value", kwfield::ftFloat, 0},
};

// Fields of the compact pane only; it lacks the four today-open fields.
const struct {
    const char* name;
    std::uint8_t type;
    int size;
} kLiteFields[] = {
    {"l_sale_amount", kwfield::ftFloat, 0},
    {"l_offset_price", kwfield::ftFloat, 0},
    {"vc_market_name", kwfield::ftString, 40},
    {"vc_target_code", kwfield::ftString, 20},
};

bool TodayOpenField(const char* Name)
{
    // Matches the four fields the full form averages today's opens from, such as
    // l_today_long_open_amount. l_long_today_amount does not match, so the compact pane keeps it,
    // and TQuotePositionMerge::Recompute needs it there.
    return QByteArrayView(Name).startsWith("l_today_") || QByteArrayView(Name).startsWith("en_today_long") ||
           QByteArrayView(Name).startsWith("en_today_short");
}

// The order counts twice: it is the column order on screen, and the constructor also creates the
// compact pane's data set fields in it.
const TDataGridColumn kLiteColumns[] = {
    {.field = "l_is_tip", .title = "提醒", .width = 30},
    {.field = "vc_report_code", .title = "合约代码", .width = 60},
    {.field = "vc_stock_name", .title = "合约名称", .width = 80},
    {.field = "en_last_price", .title = "最新价", .width = 80},
    {.field = "en_buy_price1", .title = "买价", .width = 70},
    {.field = "l_buy_amount1", .title = "买量", .width = 40},
    {.field = "en_sale_price1", .title = "卖价", .width = 70},
    {.field = "l_sale_amount1", .title = "卖量", .width = 40},
    {.field = "l_market_deal_amount", .title = "成交量", .width = 65},
    {.field = "en_updown_price", .title = "涨跌", .width = 65},
    {.field = "en_max_price", .title = "最高价", .width = 70},
    {.field = "en_min_price", .title = "最低价", .width = 70},
    {.field = "en_uplimited_price", .title = "涨停", .width = 70},
    {.field = "en_downlimited_price", .title = "跌停", .width = 70},
    {.field = "vc_long_position", .title = "多仓(总[今]+开-平)", .width = 140},
    {.field = "vc_short_position", .title = "空仓(总[今]+开-平)", .width = 140},
    {.field = "en_avg_price", .title = "持仓均价", .width = 80},
    {.field = "en_today_avg_price", .title = "今开仓均价", .width = 80},
    {.field = "en_profit", .title = "持仓盈亏", .width = 100},
    {.field = "en_pre_price", .title = "昨结算", .width = 70},
    {.field = "en_open_price", .title = "开盘价", .width = 60},
    {.field = "vc_currency_name", .title = "币种", .shown = false, .width = 52},
    {.field = "l_sort_field", .title = "l_sort_field", .shown = false, .width = 40},
    {.field = "vc_market_name", .title = "交易市场", .shown = false, .width = 60},
    {.field = "l_sale_amount", .title = "l_sale_amount", .shown = false, .width = 40},
    {.field = "l_default_amount", .title = "l_default_amount", .shown = false, .width = 40},
    {.field = "l_offset_price", .title = "l_offset_price", .shown = false, .width = 40},
};

// Column order and widths of the full form. Entries with shown = false still belong to the grid
// but start hidden; l_sort_field is there for the row order, not for the reader.
const TDataGridColumn kColumns[] = {
    {.field = "l_is_tip", .title = "提醒", .width = 30},
    {.field = "vc_report_code", .title = "合约代码", .width = 78},
    {.field = "vc_stock_name", .title = "合约名称", .width = 79},
    {.field = "c_market_no", .title = "交易市场", .width = 69},
    {.field = "en_last_price", .title = "最新价", .width = 54},
    {.field = "en_updown_price", .title = "涨跌", .width = 58},
    {.field = "vc_long_position", .title = "多仓(总[今]+开-平)", .width = 122},
    {.field = "vc_short_position", .title = "空仓(总[今]+开-平)", .width = 119},
    {.field = "en_avg_price", .title = "持仓均价", .width = 64},
    {.field = "en_today_avg_price", .title = "今开仓均价", .width = 64},
    {.field = "en_profit", .title = "持仓盈亏", .width = 64},
    {.field = "en_buy_price1", .title = "买价", .width = 48},
    {.field = "l_buy_amount1", .title = "买量", .width = 58},
    {.field = "en_sale_price1", .title = "卖价", .width = 55},
    {.field = "l_sale_amount1", .title = "卖量", .width = 64},
    {.field = "l_market_deal_amount", .title = "成交量", .width = 64},
    {.field = "en_max_price", .title = "最高价", .width = 64},
    {.field = "en_min_price", .title = "最低价", .width = 64},
    {.field = "en_uplimited_price", .title = "涨停", .width = 64},
    {.field = "en_downlimited_price", .title = "跌停", .width = 64},
    {.field = "en_pre_price", .title = "昨结算", .width = 64},
    {.field = "en_open_price", .title = "开盘价", .width = 64},
    {.field = "vc_currency_name", .title = "币种", .width = 52},
    {.field = "l_sort_field", .title = "l_sort_field", .shown = false, .width = 40},
};

// The shown texts and colours of the quote rows.
TDataGridModel* MakeQuoteModel(TKwDataSet* Rows, QObject* Parent, bool Lite)
{
    auto* m = new TDataGridModel(Rows, Parent);
    m->SetShowByKind(false);
    // Raw gives the stored text, and an empty one reads as 0 here. Callers for whom empty and 0
    // differ have to test the text first.
    const auto num = [m](int Row, const char* Field) { return m->Raw(Row, QLatin1StringView(Field)).toDouble(); };
    // the first six are compared with the previous settlement
    const auto compared = [](const QString& F) {
        return IsField(F, "EN_LAST_PRICE") || IsField(F, "EN_BUY_PRICE1") || IsField(F, "EN_SALE_PRICE1") ||
               IsField(F, "EN_MAX_PRICE") || IsField(F, "EN_MIN_PRICE") || IsField(F, "EN_OPEN_PRICE");
    };
    // These cells are bold in both forms. The list contains all the compared prices, so a field
    // added to compared becomes bold as well.
    const auto priced = [compared](const QString& F) {
        return compared(F) || IsField(F, "EN_UPDOWN_PRICE") || IsField(F, "VC_LONG_POSITION") ||
               IsField(F, "EN_UPLIMITED_PRICE") || IsField(F, "VC_SHORT_POSITION") || IsField(F, "EN_DOWNLIMITED_PRICE");
    };
    // the compact pane's own columns in yellow bold on its black grid
    const auto yellow = [Lite](const QString& F) {
        // False for every field in the full form, so its cells fall through to the default colour.
        return Lite && (IsField(F, "VC_REPORT_CODE") || IsField(F, "VC_STOCK_NAME") || IsField(F, "EN_AVG_PRICE") ||
                        IsField(F, "EN_TODAY_AVG_PRICE") || IsField(F, "EN_PRE_PRICE") || IsField(F, "VC_MARKET_NAME"));
    };
    m->Bold = [=](int, const QString& F) { return priced(F) || yellow(F); };
    m->CellColour = [=](int Row, const QString& F) -> QColor {
        // Red above the reference, green below it and no colour within kEps: against a settlement
        // of 3500, 3510 is red, 3490 green and 3500 keeps the default.
        const auto by = [](double v, double ref) -> QColor {
            if (v > ref + kEps)
                return kRise;
            if (v < ref - kEps)
                return kFall;
            return {};
        };
        if (IsField(F, "EN_UPDOWN_PRICE"))
            return by(num(Row, "en_updown_price"), 0);
        if (compared(F)) {
            // An empty price would convert to 0 and turn green as if it had fallen, so it gets no
            // colour.
            const QString v = m->Raw(Row, F);
            return v.isEmpty() ? QColor() : by(v.toDouble(), num(Row, "en_pre_price"));
        }
        if (IsField(F, "VC_LONG_POSITION") || IsField(F, "EN_UPLIMITED_PRICE"))
            return kRise;
        if (IsField(F, "VC_SHORT_POSITION") || IsField(F, "EN_DOWNLIMITED_PRICE"))
            return kFall;
        if (IsField(F, "VC_REPORT_CODE") || IsField(F, "VC_STOCK_NAME") || IsField(F, "EN_PROFIT")) {
            // Code and name follow the profit of the row. This test stands before the yellow one,
            // so in the compact pane yellow shows only where the profit is flat.
            const QColor c = by(num(Row, "en_profit"), 0);
            return c.isValid() ? c : QColor(Lite ? Qt::yellow : Qt::black);
        }
        if (yellow(F))
            return QColor(Qt::yellow);
        return {};
    };
    // Takes the place of the arrow when the price did not move, so the digits do not shift between
    // pushes.
    const QString same = Lite ? u"\u3000"_qs : u" "_qs;
    m->Text = [=](int Row, const QString& F, const QString& Value) -> std::optional<QString> {
        // Returned before any number is formatted; otherwise an empty cell would be shown as a
        // zero.
        if (Value.isEmpty())
            return QString();
        // Compares with the figure before the latest push: 3510 after 3505 gets "↑". A fetched
        // quote sets both figures equal, so a fresh row shows no arrow until a push moves it.
        const auto arrow = [](double now, double before, const QString& Same) {
            if (now > before + kEps)
                return QStringLiteral("↑");
            if (now < before - kEps)
                return QStringLiteral("↓");
            return Same;
        };
        const double v = Value.toDouble();
        // prices by the contract's tick, money and amounts grouped
        if (IsField(F, "EN_LAST_PRICE"))
            return FormatGroupedPriceByTick(v, num(Row, "en_price_interval")) + arrow(v, num(Row, "en_last_price2"), same);
        if (IsField(F, "EN_UPDOWN_PRICE"))
            return FormatGroupedPriceByTick(v, num(Row, "en_price_interval")) +
                   arrow(v, num(Row, "en_updown_price2"), QString());
        // A price nobody quoted (no deal opened today, no bid) reads empty, not 0.
        if (compared(F) || IsField(F, "EN_PRE_PRICE") || IsField(F, "EN_YESTERDAY_CLOSE_PRICE") ||
            IsField(F, "EN_UPLIMITED_PRICE") || IsField(F, "EN_DOWNLIMITED_PRICE") || IsField(F, "EN_AVG_PRICE") ||
            IsField(F, "EN_TODAY_AVG_PRICE"))
            return v == 0 ? QString() : FormatGroupedPriceByTick(v, num(Row, "en_price_interval"));
        if (IsField(F, "EN_PROFIT"))
            return FormatFloatMask(v, u"#,##0.00");
        if (IsField(F, "L_BUY_AMOUNT1") || IsField(F, "L_SALE_AMOUNT1") || IsField(F, "L_MARKET_DEAL_AMOUNT"))
            return FormatFloatMask(v, u"#,##0");
        if (IsField(F, "VC_LONG_POSITION") || IsField(F, "VC_SHORT_POSITION"))
            return PositionText(Value);
        if (IsField(F, "L_IS_TIP"))
            return QString();
        if (IsField(F, "VC_HOT_KEY"))
            return orders::QuickHotKeyToText(Value.toInt());
        if (IsField(F, "C_MARKET_NO")) {
            // no cache: the cell shows the code
            const QString name = MarketName(Value);
            return name.isEmpty() ? Value : name;
        }
        return Value;
    };
    m->SetCaptionFields({u"C_MARKET_NO"_qs});
    return m;
}

// The reminder picture over the "提醒" cell, once per due reminder.
class TTipDelegate : public QStyledItemDelegate {
public:
    TTipDelegate(TKwDataSet* Rows, QObject* Parent) : QStyledItemDelegate(Parent), rows_(Rows) { }
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        // The normal cell is painted first, so the picture lies on top of it.
        QStyledItemDelegate::paint(p, o, i);
        // Record numbers start at 1 and model rows at 0. Painting moves the shared cursor, so no
        // code can count on its place once control has been back in the event loop.
        rows_->SetRecNo(i.row() + 1);
        const auto num = [&](const char* f) { return rows_->FieldByName(QLatin1String(f)).AsFloat(); };
        // Self-selected rows are numbered from 1 and rows listed only because they are held carry
        // 0. Reminder prices belong to the first kind, so the others stop here.
        if (num("l_sort_field") < 1)
            return;
        const double last = num("en_last_price");
        if (TfrmHQQuery::ReminderDue(int(num("l_price1_dir")), num("en_price1"), last))
            DrawSkinImageCentered("png.futurestrade.hq.stocktip", p, o.rect);
        if (TfrmHQQuery::ReminderDue(int(num("l_price2_dir")), num("en_price2"), last))
            DrawSkinImageCentered("png.futurestrade.hq.stocktip", p, o.rect);
    }

private:
    TKwDataSet* rows_;
};

QString OperatorNo()
{
    // Trimmed because the number is joined into a query condition as it stands, and also selects
    // the operator's self-selected list.
    QString op;
    GetOperatorNo(op);
    return op.trimmed();
}

}  // namespace

// The fields a push reads or writes, looked up by name once, so that a burst of quotes costs no
// name searches. The pointers belong to the data set: build this after CreateDataSet, and build it
// again if the fields are ever created anew.
struct TfrmHQQuery::TQuoteFields {
    explicit TQuoteFields(TKwDataSet& r)
    {
        const auto f = [&](const char* n) { return &r.FieldByName(QLatin1String(n)); };
        last = f("en_last_price");
        last2 = f("en_last_price2");
        updown = f("en_updown_price");
        updown2 = f("en_updown_price2");
        buy1 = f("en_buy_price1");
        buyAmount1 = f("l_buy_amount1");
        sale1 = f("en_sale_price1");
        saleAmount1 = f("l_sale_amount1");
        dealAmount = f("l_market_deal_amount");
        high = f("en_max_price");
        low = f("en_min_price");
        pre = f("en_pre_price");
        open = f("en_open_price");
        upLimit = f("en_uplimited_price");
        downLimit = f("en_downlimited_price");
        interCode = f("vc_inter_code");
        reportCode = f("vc_report_code");
        market = f("c_market_no");
        profit = f("en_profit");
        multiple = f("l_multiple");
        longAmount = f("l_long_amount");
        shortAmount = f("l_short_amount");
        longCost = f("en_long_cost");
        shortCost = f("en_short_cost");
    }
    TKwField *last, *last2, *updown, *updown2, *buy1, *buyAmount1, *sale1, *saleAmount1, *dealAmount, *high, *low, *pre,
        *open, *upLimit, *downLimit, *interCode, *reportCode, *market, *profit, *multiple, *longAmount, *shortAmount,
        *longCost, *shortCost;
};

bool TfrmHQQuery::ReminderDue(int Direction, double Price, double LastPrice)
{
    // Direction 1 waits for the price to rise to the mark, 2 for it to fall to it, and reaching it
    // exactly counts. With a mark of 3500, a last price of 3510 is due for 1 and not for 2. Any
    // other direction is never due.
    return (Direction == 1 && Price <= LastPrice) || (Direction == 2 && Price >= LastPrice);
}

// Builds fields, model, grid, buttons and timers for both forms; the order matters because each
// step uses the one before it. Only the full form goes on to load its rows and start the timers
// here.
TfrmHQQuery::TfrmHQQuery(QWidget* owner, bool Lite)
    : QWidget(owner), lite_(Lite), qryBaseHQ(std::make_unique<TKwDataSet>()), qryUnitstock(std::make_unique<TKwDataSet>()),
      callback_(new THqCallBack), qryEntrustUnitstock(std::make_unique<TKwDataSet>()),
      qryWithdraw(std::make_unique<TKwDataSet>())
{
    setObjectName(Lite ? QStringLiteral("frmHQQueryLite") : QStringLiteral("frmHQQuery"));
    setWindowTitle(QStringLiteral("行情查询"));
    if (!Lite)
        resize(1168, 494);
    qryBaseHQ->setObjectName(QStringLiteral("qryBaseHQ"));
    qryUnitstock->setObjectName(QStringLiteral("qryUnitstock"));
    if (Lite) {
        // the compact columns first, in their order, then the rest
        QStringList added;
        // The passes below overlap, and a field already added is skipped. A name is therefore
        // defined once, at the place where it first came up.
        const auto add = [&](const char* n, std::uint8_t t, int size) {
            if (!added.contains(QLatin1String(n))) {
                qryBaseHQ->AddFieldDef(QLatin1String(n), t, size);
                added << QLatin1String(n);
            }
        };
        // Each column is looked up in both tables, as some compact columns exist only in
        // kLiteFields.
        for (const TDataGridColumn& c : kLiteColumns) {
            for (const auto& f : kFields)
                if (QByteArrayView(f.name) == c.field)
                    add(f.name, f.type, f.size);
            for (const auto& f : kLiteFields)
                if (QByteArrayView(f.name) == c.field)
                    add(f.name, f.type, f.size);
        }
        // Adds what the compact grid has no column for, such as vc_inter_code, l_multiple and the
        // lot and cost fields. The code still reads them from the row.
        for (const auto& f : kFields)
            if (!TodayOpenField(f.name) || QByteArrayView(f.name) == "en_today_avg_price")
                add(f.name, f.type, f.size);
        for (const auto& f : kLiteFields)
            add(f.name, f.type, f.size);
    } else {
        for (const auto& f : kFields)
            qryBaseHQ->AddFieldDef(QLatin1String(f.name), f.type, f.size);
    }
    qryBaseHQ->CreateDataSet();
    // Needs the finished data set, because it keeps pointers to its fields.
    quoteFields_ = std::make_unique<TQuoteFields>(*qryBaseHQ);
    model_ = MakeQuoteModel(qryBaseHQ.get(), this, Lite);
    auto* body = new QWidget(this);
    dbgBaseHQ = MakeDataGrid(body, QStringLiteral("dbgBaseHQ"),
                             {.model = model_,
                              .selection = QAbstractItemView::SingleSelection,
                              .rowHeader = true,
                              .rowHeight = 20,
                              .fill = true});
    dbgBaseHQ->setSortingEnabled(true);
    // Found by name rather than by a fixed index, since the two forms create their fields in
    // different orders.
    dbgBaseHQ->setItemDelegateForColumn(FieldColumn(*qryBaseHQ, QStringLiteral("l_is_tip")),
                                        new TTipDelegate(qryBaseHQ.get(), dbgBaseHQ));
    ApplyHoldingColumns(dbgBaseHQ, model_,
                        Lite ? std::span<const TDataGridColumn>(kLiteColumns) : std::span<const TDataGridColumn>(kColumns));
    if (Lite) {
        // black grid and titles, navy lines, yellow bold titles
        QFont font(QStringLiteral("宋体"));
        font.setPixelSize(13);
        dbgBaseHQ->setFont(font);
        QPalette p = dbgBaseHQ->palette();
        p.setColor(QPalette::Text, Qt::white);
        dbgBaseHQ->setPalette(p);
        SetGridColor(dbgBaseHQ, Qt::black);
        QHeaderView* h = dbgBaseHQ->horizontalHeader();
        QPalette hp = h->palette();
        hp.setColor(QPalette::ButtonText, Qt::yellow);
        h->setPalette(hp);
        QFont title = font;
        title.setBold(true);
        h->setFont(title);
        dbgBaseHQ->setStyleSheet(QStringLiteral("QTableView { gridline-color: navy; }"));
    }
    // Without tracking, moves arrive only while a button is held, and eventFilter could not follow
    // which price column the mouse is over.
    dbgBaseHQ->viewport()->setMouseTracking(true);
    // The filter sits on the viewport because that is the widget of an item view that receives the
    // mouse events.
    dbgBaseHQ->viewport()->installEventFilter(this);
    connect(dbgBaseHQ, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) { dbgBaseHQDblClick(i); });

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("pnlBottom"));
    bottom->setFixedHeight(36);
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(4, 4, 4, 4);
    const auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), bottom);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    btnQicEntrusts = button("btnQicEntrusts", "平仓");
    btnCancel = button("btnCancel", "撤单");
    btnSearchDefine = button("btnSearchDefine", "高级查询");
    btnDefineStock = button("btnDefineStock", Lite ? "自选股" : "自选行情");
    btnQicEntrusts->setFixedSize(50, 21);
    btnCancel->setFixedSize(50, 21);
    connect(btnQicEntrusts, &QAbstractButton::clicked, this, [this] { btnQicEntrustsClick(); });
    connect(btnCancel, &QAbstractButton::clicked, this, [this] { btnCancelClick(); });
    btnSearchDefine->hide();
    row->addWidget(btnQicEntrusts);
    row->addWidget(btnCancel);
    row->addStretch(1);
    row->addWidget(btnSearchDefine);
    row->addWidget(btnDefineStock);
    connect(btnDefineStock, &QAbstractButton::clicked, this, [this] { btnDefineStockClick(); });
    connect(btnSearchDefine, &QAbstractButton::clicked, this, [this] {
        TfrmSearchDefineHQ dialog(this);
        dialog.exec();
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(body, 1);
    layout->addWidget(bottom);
    if (Lite) {
        // the desks call the pane's editor and actions from their own buttons
        btnQicEntrusts->hide();
        btnCancel->hide();
        bottom->hide();
    }

    tmrRefHQ = new QTimer(this);
    tmrRefHQ->setObjectName(QStringLiteral("tmrRefHQ"));
    // The fast pace serves the subscription attempts; TrySubscribe sets 400 ms in both forms once
    // the list has been handed over.
    tmrRefHQ->setInterval(Lite ? 500 : 100);
    connect(tmrRefHQ, &QTimer::timeout, this, [this] { tmrRefHQTimer(); });
    tmrRefreshBaseHQ = new QTimer(this);
    tmrRefreshBaseHQ->setObjectName(QStringLiteral("tmrRefreshBaseHQ"));
    tmrRefreshBaseHQ->setInterval(15000);
    connect(tmrRefreshBaseHQ, &QTimer::timeout, this, [this] { tmrRefreshBaseHQTimer(); });
    if (Lite)
        return;  // the compact pane loads on its first show

    // The settings come first, because showHolding_ decides whether RefreshPositions may add rows.
    // The self-selected rows come next, so that positions find them and fill them in place of
    // adding a second row.
    LoadEntrustParams();
    LoadSelfStocks();
    // A failed positions query is only logged; the form still opens with its self-selected quotes.
    try {
        RefreshPositions();
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("行情查询持仓刷新出错:") + e.message());
    }
    // From here the timer may apply quotes. Setting it after the loads keeps the first pass from
    // meeting half-built rows.
    applyReady_ = true;
    callback_->SetActive(true);
    tmrRefHQ->start();
    tmrRefreshBaseHQ->start();
}

// A double-clicked row goes to the entry form in front.
void TfrmHQQuery::dbgBaseHQDblClick(const QModelIndex& Index)
{
    RHqEntrData data;
    // RowData moves the cursor to the clicked row and refuses a row outside the data. Without a
    // receiver nothing is read.
    if (OnRowChosen && RowData(Index.row(), data))
        OnRowChosen(data);
}

void TfrmHQQuery::LoadEntrustParams()
{
    // showHolding_ repeats one setting of params_, so the two have to be set together, as here.
    params_ = LoadKPCang(QStringLiteral("FutureEntrsut_Param"));
    showHolding_ = params_.chkShowHoldingStock;
}

TfrmHQQuery::~TfrmHQQuery()
{
    // Stopped first, so that no tick starts a pass or a query while the parts it uses are being
    // taken down.
    tmrRefHQ->stop();
    tmrRefreshBaseHQ->stop();
    try {
        // Hands callback_ to the library once more to cancel the list, so it has to come before
        // the Release below.
        SubscribeQuotes(subscriptions_, false);
    } catch (const KwError&) {
        // No quote library: nothing was subscribed.
    }
    // A form that was never shown has not read its stored layout; saving then would replace the
    // user's columns with the designed ones. The compact pane does not save here at all.
    if (layoutRestored_ && !lite_)
        SaveGridLayout(dbgBaseHQ, QStringLiteral("future"), QStringLiteral("TfrmHQQuery_dbgBaseHQ"));
    // The model is a child of the form and outlives the data set it reads, which goes with the
    // members. Detaching the grid keeps it from asking for rows in between.
    dbgBaseHQ->setModel(nullptr);
    callback_->Release();
}

void TfrmHQQuery::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    applyReady_ = true;
    // Starts the timer of the compact pane, which its constructor leaves stopped. In the full form
    // it is already running.
    if (!tmrRefHQ->isActive())
        tmrRefHQ->start();
    // Done once: restoring on each show would throw away column changes the user made since the
    // first.
    if (!layoutRestored_) {
        layoutRestored_ = true;
        RestoreGridLayout(dbgBaseHQ, QStringLiteral("future"), QStringLiteral("TfrmHQQuery_dbgBaseHQ"));
    }
}

QString TfrmHQQuery::RowKey()
{
    const auto t = [&](const char* f) { return qryBaseHQ->FieldByName(QLatin1String(f)).AsString(); };
    // Reads the row under the cursor and gives three parts, as in "A1|rb2505|3". SubscribeQuotes
    // and LoadInitialQuotes cut out part 1 as the code and part 2 as the market, so the order is
    // fixed.
    return t("vc_inter_code") + QLatin1Char('|') + t("vc_report_code") + QLatin1Char('|') + t("c_market_no");
}

// The rows are read in place and the cursor moved once: a load locates a row per position and
// per quote over lists of hundreds of contracts.
bool TfrmHQQuery::LocateRow(const QString& InterCode)
{
    // The column is resolved once, outside the loop. On a miss the cursor stays where it was, as
    // only a match moves it.
    const int code = qryBaseHQ->FieldByName(QStringLiteral("vc_inter_code")).Index();
    for (int r = 0, n = qryBaseHQ->RecordCount(); r < n; ++r)
        if (qryBaseHQ->TextAt(r, code) == InterCode) {
            qryBaseHQ->SetRecNo(r + 1);
            return true;
        }
    return false;
}

bool TfrmHQQuery::LocateQuoteRow(const QString& Code, const QString& Market)
{
    // Quotes name a contract by report code and market, not by the internal code. Both must match,
    // since a code alone need not be unique across markets.
    const int code = qryBaseHQ->FieldByName(QStringLiteral("vc_report_code")).Index();
    const int market = qryBaseHQ->FieldByName(QStringLiteral("c_market_no")).Index();
    for (int r = 0, n = qryBaseHQ->RecordCount(); r < n; ++r)
        if (qryBaseHQ->TextAt(r, code) == Code && qryBaseHQ->TextAt(r, market) == Market) {
            qryBaseHQ->SetRecNo(r + 1);
            return true;
        }
    return false;
}

namespace {

// The grid's current contract and top row, put back after a pass that rewrites the rows.
class TGridPlace {
public:
    // Remembers the contract instead of its row number, because the pass may add, delete or
    // reorder rows. The position is read before BeginUpdate; from then on the data set's updates
    // are held together until the destructor ends them.
    TGridPlace(QTableView* Grid, TKwDataSet& Rows) : grid_(Grid), rows_(Rows)
    {
        const QModelIndex at = Grid->currentIndex();
        column_ = at.isValid() ? at.column() : 0;
        top_ = Grid->rowAt(0);
        if (at.isValid()) {
            Rows.SetRecNo(at.row() + 1);
            code_ = Rows.FieldByName(QStringLiteral("vc_inter_code")).AsString();
        }
        Rows.BeginUpdate();
    }
    // Runs on exceptions too, so BeginUpdate always gets its EndUpdate. Create this object after
    // taking gridLock_: it is then destroyed first, and the walk over the rows below is still
    // covered by the lock.
    ~TGridPlace()
    {
        rows_.EndUpdate();
        // No row was current before the pass, so there is none to go back to.
        if (code_.isEmpty())
            return;
        QAbstractItemModel* m = grid_->model();
        for (int r = 0; r < rows_.RecordCount(); ++r) {
            rows_.SetRecNo(r + 1);
            if (rows_.FieldByName(QStringLiteral("vc_inter_code")).AsString() != code_)
                continue;
            // The old top row is scrolled into place before the current cell is set. top_ is a row
            // number, tested against the new count because the list may have become shorter.
            if (top_ >= 0 && top_ < m->rowCount())
                grid_->scrollTo(m->index(top_, 0), QAbstractItemView::PositionAtTop);
            grid_->setCurrentIndex(m->index(r, column_));
            return;
        }
    }

private:
    QTableView* grid_;
    TKwDataSet& rows_;
    QString code_;
    int column_ = 0, top_ = -1;
};

}  // namespace

// Waits for the reply of a single contract. A query that throws, an empty reply and one that
// cannot be decoded all come out as false, so the caller needs no handler of its own.
bool TfrmHQQuery::FetchQuote(const QString& Market, const QString& Code, RQHRealTime& Q)
{
    void* reply = nullptr;
    try {
        reply = HqQueryRealTime(Market, Code, 5000);
    } catch (const KwError&) {
        return false;
    }
    return reply && DecodeFutureQuote(reply, -1, Q);
}

void TfrmHQQuery::FillQuote(const RQHRealTime& Q, TQuoteFill Kind)
{
    // Writes straight into the fields, so the current row must already be in edit or insert state.
    FillQuote(Q, Kind, [](TKwField& Field, double Value) { Field.SetValue(Value); });
}

// The single place that maps a quote to the row's fields; Set decides where the values go. With
// the direct setter they reach the row at once, with the one of ApplyPushedQuotes they are
// gathered first. The last price is returned because in the second case the field still holds the
// old one.
double TfrmHQQuery::FillQuote(const RQHRealTime& Q, TQuoteFill Kind, const std::function<void(TKwField&, double)>& Set)
{
    const TQuoteFields& f = *quoteFields_;
    const bool pushed = Kind == TQuoteFill::Pushed, fetched = Kind == TQuoteFill::Fetched;
    if (pushed) {
        // Has to come before the new figures are set: with the direct setter the old price and
        // change would otherwise be lost, and the arrows compare against them.
        Set(*f.last2, f.last->AsFloat());
        Set(*f.updown2, f.updown->AsFloat());
    }
    Set(*f.buy1, Q.v[6]);
    Set(*f.buyAmount1, Q.v[7]);
    Set(*f.sale1, Q.v[8]);
    Set(*f.saleAmount1, Q.v[9]);
    Set(*f.dealAmount, Q.v[4]);
    Set(*f.high, Q.v[1]);
    Set(*f.low, Q.v[2]);
    // the compact pane takes a pushed quote's previous price from the cache only
    double pre = lite_ && pushed ? 0 : Q.v[10];
    // 0 means the quote brought no previous price, so the cached settlement stands in. If the
    // cache lacks the contract too, pre stays 0 and the change below equals the last price.
    if (pre == 0) {
        try {
            TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
            if (const RFuturesinfo* c = futures->GetFutures(f.interCode->AsString()))
                pre = c->PreSettlePrice;
        } catch (const KwError&) {
            // No cache: no settle price.
        }
    }
    Set(*f.pre, pre);
    // Before the first deal of the day the last price is 0; the previous price is shown instead.
    // With pre 3500 and no deal, last is 3500 and the change 0, not -3500.
    const double last = Q.v[3] == 0 ? pre : Q.v[3];
    Set(*f.last, last);
    // A fetched quote is a starting point, not a move, so the old figure is set equal and no arrow
    // appears.
    if (fetched)
        Set(*f.last2, last);
    Set(*f.open, Q.v[0]);
    Set(*f.updown, last - pre);
    if (fetched)
        Set(*f.updown2, last - pre);
    Set(*f.upLimit, Q.v[15]);
    Set(*f.downLimit, Q.v[16]);
    return last;
}

// Starts a row and fills what the caches know about the contract. The row is left unposted, so
// that the caller can add its own figures and then post once.
void TfrmHQQuery::AppendContract(const QString& InterCode, bool AtTop)
{
    TKwDataSet& r = *qryBaseHQ;
    const auto set = [&](const char* f, const QVariant& v) { r.FieldByName(QLatin1String(f)).SetValue(v); };
    // Insert puts the row before the current one, hence First. In an empty set there is no such
    // row, and the contract is appended.
    if (AtTop && r.RecordCount() > 0) {
        r.First();
        r.Insert();
    } else {
        r.Append();
    }
    set("vc_inter_code", InterCode);
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks->GetStock(InterCode);
    QString currency;
    // A contract unknown to the stock cache still gets its row, but without name, report code or
    // market. RefreshPositions and LoadSelfStocks test for that before they call.
    if (s) {
        set("vc_stock_name", GbkDecode(s->Name));
        set("en_yesterday_close_price", s->PreClosePrice);
        set("vc_report_code", GbkDecode(s->ReportCode));
        set("c_market_no", GbkDecode(s->Market));
        TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
        currencies->GetCurrencyName(GbkDecode(s->Currency), currency);
        set("vc_currency_name", currency);
        if (lite_) {
            if (const QString name = MarketName(GbkDecode(s->Market)); !name.isEmpty())
                set("vc_market_name", name);
        }
    }
    TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
    // The multiple feeds the profit and average formulas; without a cache entry it stays unset and
    // those products come out as 0.
    if (const RFuturesinfo* f = futures->GetFutures(InterCode)) {
        set("en_pre_price", f->PreSettlePrice);
        set("l_multiple", int(f->Multiple));
    }
    set("en_price_interval", GetFutureTick(InterCode));
}

void TfrmHQQuery::LoadSelfStocks()
{
    const QString path = SelfStockFilePath();
    // Without a list file the rows stay as they are, and only the order at the end is set.
    if (QFileInfo::exists(path)) {
        const std::vector<TSelfStockEntry> entries = ReadSelfStocks(OperatorNo());
        std::unique_lock<std::recursive_mutex> hold(gridLock_);
        // The order by l_sort_field is off while the loop writes that very field; otherwise a post
        // could move rows under the loops below.
        qryBaseHQ->SetIndexFieldNames(QString());
        if (entries.empty()) {
            qryBaseHQ->EmptyDataSet();
        } else {
            QSet<QString> listed;
            QStringList fresh;
            std::vector<std::pair<QString, QString>> asked;
            QString current;
            try {
                TGridPlace place(dbgBaseHQ, *qryBaseHQ);
                TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
                TMemStoreRef<IStockInfo> stocks("StockInfo");
                int key = 0;
                for (const TSelfStockEntry& e : entries) {
                    // Counts skipped entries too: if the second of three has ended, the others get
                    // 1 and 3. The order holds, and the numbers stay above 0, which marks a row as
                    // self-selected.
                    ++key;
                    current = e.code;
                    const RFuturesinfo* f = futures->GetFutures(e.code);
                    // an ended contract is never listed
                    if (f && f->Status && QByteArrayView(f->Status) == "3")
                        continue;
                    // nor one the cache does not know: it could be neither quoted nor traded
                    if (!stocks->GetStock(e.code))
                        continue;
                    // A row already there, perhaps from a held position, is edited in place and
                    // keeps its position figures.
                    const bool found = LocateRow(e.code);
                    if (found)
                        qryBaseHQ->Edit();
                    else
                        AppendContract(e.code);
                    const auto set = [&](const char* n, const QVariant& v) {
                        qryBaseHQ->FieldByName(QLatin1String(n)).SetValue(v);
                    };
                    set("l_sort_field", key);
                    set("en_price1", e.price1);
                    set("en_price2", e.price2);
                    set("l_price1_dir", e.dir1);
                    set("l_price2_dir", e.dir2);
                    set("vc_hot_key", e.hotKey);
                    set("l_default_amount", e.defaultAmount);
                    if (lite_) {
                        set("l_sale_amount", e.saleAmount);
                        set("l_offset_price", e.offset);
                    }
                    qryBaseHQ->Post();
                    listed << e.code;
                    const QString rowKey = RowKey();
                    asked.emplace_back(qryBaseHQ->FieldByName(QStringLiteral("c_market_no")).AsString(),
                                       qryBaseHQ->FieldByName(QStringLiteral("vc_report_code")).AsString());
                    // fresh collects only keys not asked for before, so a reload does not
                    // subscribe the same contract twice.
                    if (!subscriptions_.contains(rowKey)) {
                        subscriptions_ << rowKey;
                        fresh << rowKey;
                    }
                }
                // rows of contracts the list no longer names go
                for (int r = qryBaseHQ->RecordCount(); r >= 1; --r) {
                    qryBaseHQ->SetRecNo(r);
                    if (!listed.contains(qryBaseHQ->FieldByName(QStringLiteral("vc_inter_code")).AsString()))
                        qryBaseHQ->Delete();
                }
                // first quotes of every listed row at once, rather than one wait per row
                for (const RQHRealTime& q : FetchQuotesAsync(asked, true))
                    if (LocateQuoteRow(q.code, q.market)) {
                        qryBaseHQ->Edit();
                        FillQuote(q, TQuoteFill::Fetched);
                        qryBaseHQ->Post();
                    }
            } catch (const KwError& e) {
                // The full form passes the error on, but with the order set so that the rows
                // already loaded are sorted. The compact pane logs the contract it failed at and
                // keeps what it has.
                if (!lite_) {
                    qryBaseHQ->SetIndexFieldNames(QStringLiteral("l_sort_field"));
                    throw;
                }
                QString status;
                try {
                    TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
                    if (const RFuturesinfo* f = futures->GetFutures(current))
                        status = GbkDecode(f->Status);
                } catch (const KwError&) {
                    // No cache: the log line has no status.
                }
                WriteDebugLog(QStringLiteral("期货行情查询加载自选股出错,sInterCode=") + current +
                              QStringLiteral(",sStatus=") + status + QStringLiteral(",errMsg=") + e.message());
            }
            // The rows are finished, so the lock is given back before the quote library is called.
            hold.unlock();
            // Before the first subscription nothing is sent here: TrySubscribe hands over the
            // whole of subscriptions_, the new keys included.
            if (subscribed_)
                SubscribeQuotes(fresh, true);
        }
    }
    // the list's own order
    qryBaseHQ->SetIndexFieldNames(QStringLiteral("l_sort_field"));
    // The designed widths as the least: a contract's name ("沪深300指数期货2701") wider than its
    // column widens it. Once a load, not on every push: the pushed figures fit their columns.
    WidenColumnsToFit(dbgBaseHQ);
}

void TfrmHQQuery::LoadInitialQuotes(const QStringList& Keys)
{
    std::vector<std::pair<QString, QString>> items;
    for (const QString& k : Keys)
        items.emplace_back(k.section(QLatin1Char('|'), 2, 2), k.section(QLatin1Char('|'), 1, 1));
    for (RQHRealTime& q : FetchQuotesAsync(items, true))
        callback_->Push(std::move(q));
}

void TfrmHQQuery::SubscribeQuotes(const QStringList& Keys, bool On)
{
    if (Keys.isEmpty())
        return;
    // The library takes fixed entries of 7 bytes: one for the market, then the code padded with
    // zero bytes. "A1|rb2505|3" becomes "3rb2505". left(6) keeps a longer code from running into
    // the next entry.
    QByteArray entries(Keys.size() * 7, '\0');
    for (qsizetype i = 0; i < Keys.size(); ++i) {
        const QByteArray market = Keys[i].section(QLatin1Char('|'), 2, 2).toLatin1();
        const QByteArray code = Keys[i].section(QLatin1Char('|'), 1, 1).toLatin1().left(6);
        // A missing market becomes a blank, which also avoids reading the first byte of an empty
        // array.
        entries[i * 7] = market.isEmpty() ? ' ' : market[0];
        for (qsizetype c = 0; c < code.size(); ++c)
            entries[i * 7 + 1 + c] = code[c];
    }
    if (On)
        SubscribeQuoteList(entries.constData(), int(Keys.size()), callback_);
    else
        UnsubscribeQuoteList(entries.constData(), int(Keys.size()), callback_);
}

void TfrmHQQuery::TrySubscribe()
{
    // Counted before the try, so an attempt that throws uses up its turn and the attempts come to
    // an end.
    ++attempts_;
    try {
        // The last attempt hands the list over without the link as well: the quote library keeps
        // a list subscription and sends it when the link comes up, so a link that comes up after
        // the attempts still brings the pushes.
        if (HqCheckConnect(QStringLiteral("7")) || attempts_ >= kSubscribeAttempts) {
            SubscribeQuotes(subscriptions_, true);
            subscribed_ = true;
            tmrRefHQ->setInterval(400);
        }
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("行情查询订阅出错:") + e.message());
    }
}

void TfrmHQQuery::tmrRefHQTimer()
{
    if (closing_)
        return;
    // Subscribing comes before applying. Once subscribed_ is set or the attempts are used up, a
    // tick only applies quotes.
    if (!subscribed_ && attempts_ < kSubscribeAttempts)
        TrySubscribe();
    // False while a pass is running, so a tick that arrives within one does not start a second on
    // the same rows.
    if (applyReady_)
        ApplyPushedQuotes();
}

void TfrmHQQuery::tmrRefreshBaseHQTimer()
{
    if (lite_)
        return;  // the compact desks refresh the positions themselves
    // Only a form in the active window queries the server. positionsLoaded_ is false during a
    // refresh, so the timer cannot start another on top of it.
    if (QApplication::activeWindow() != window() || !isVisible() || !isEnabled() || !positionsLoaded_)
        return;
    try {
        RefreshPositions();
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("行情查询持仓刷新出错:") + e.message());
    }
}

void TfrmHQQuery::ApplyPushedQuotes()
{
    applyReady_ = false;
    try {
        // Repeats until nothing is waiting, so quotes that arrive during a batch are still written
        // in this pass. The lock is taken per batch, which gives other users of the rows a turn in
        // between.
        for (std::vector<RQHRealTime> taken = callback_->TakeAll(); !taken.empty(); taken = callback_->TakeAll()) {
            const std::lock_guard<std::recursive_mutex> hold(gridLock_);
            TGridPlace place(dbgBaseHQ, *qryBaseHQ);
            const TQuoteFields& f = *quoteFields_;
            // rows by quote code and market, once per pass
            QHash<std::pair<QString, QString>, int> at;
            // One walk over the rows replaces a search per quote. The numbers are record numbers
            // from 1, as SetRecNo wants them, and they are built again for each batch because rows
            // may have changed since the last.
            for (int r = 1; r <= qryBaseHQ->RecordCount(); ++r) {
                qryBaseHQ->SetRecNo(r);
                at.insert({f.reportCode->AsString(), f.market->AsString()}, r);
            }
            // Each quote writes its row once with all its figures, as an edit and post of them would.
            TKwRowTexts texts = qryBaseHQ->RowTexts();
            const auto write = [&texts](TKwField& Field, double Value) { texts.Set(Field.Index(), Value); };
            for (const RQHRealTime& q : taken) {
                const auto row = at.constFind({q.code, q.market});
                // A quote may still arrive for a contract whose row has been removed; it is
                // dropped.
                if (row == at.constEnd())
                    continue;
                qryBaseHQ->SetRecNo(*row);
                // The values only go into texts here, so the row keeps its old figures until
                // ModifyRecord. That is why the new price is taken from the result and not from
                // the field. Each pushed quote sets the same fields, so nothing of the quote
                // before it is left in texts.
                const double p = FillQuote(q, TQuoteFill::Pushed, write), m = f.multiple->AsFloat();
                // Long lots gain above their cost, short lots below it. With multiple 10 and last
                // price 3510, 2 long lots that cost 70000 bring 200 and 1 short lot that cost
                // 35200 brings 100: 300 in all.
                write(*f.profit, f.longAmount->AsFloat() * p * m - f.longCost->AsFloat() + f.shortCost->AsFloat() -
                                     f.shortAmount->AsFloat() * p * m);
                qryBaseHQ->ModifyRecord(texts);
            }
        }
    } catch (const KwError&) {
        // a pass that fails is dropped; the next push brings the contract again
    }
    // Reached after a KwError as well, so a failed pass does not block the following ones.
    applyReady_ = true;
}

// Copies one side of a contract from the current row of Q to the current quote row, which must be
// in edit or insert state. The side's name is put into the field names, so "long" fills
// vc_long_position, l_long_amount and so on. A contract held on both sides needs two calls.
void TfrmHQQuery::WriteSide(bool Long, TKwDataSet& Q)
{
    const auto text = [&](const char* f) {
        const double v = Q.FieldByName(QLatin1String(f)).AsFloat();
        // The same format as in TQuotePositionMerge, which rewrites this text on later pushes.
        return QString::number(v, 'g', 15);
    };
    const auto num = [&](const char* f) { return Q.FieldByName(QLatin1String(f)).AsFloat(); };
    const auto set = [&](const QString& f, const QVariant& v) { qryBaseHQ->FieldByName(f).SetValue(v); };
    const QString side = Long ? QStringLiteral("long") : QStringLiteral("short");
    set(QStringLiteral("vc_%1_position").arg(side),
        QStringList{text("l_current_amount"), text("l_today_amount"), text("l_prebuy_amount"), text("l_presale_amount")}
            .join(QLatin1Char('\\')));
    set(QStringLiteral("l_%1_amount").arg(side), num("l_current_amount"));
    set(QStringLiteral("l_%1_today_amount").arg(side), num("l_today_amount"));
    set(QStringLiteral("en_%1_cost").arg(side), num("en_current_cost"));
    // The compact data set was created without these four fields, so they must not be looked up
    // there.
    if (!lite_) {
        set(QStringLiteral("l_today_%1_open_amount").arg(side), num("l_today_open_amount"));
        set(QStringLiteral("en_today_%1_open_value").arg(side), num("en_today_open_value"));
    }
    set(QStringLiteral("l_is_unitstock"), 1);
}

void TfrmHQQuery::RefreshPositions()
{
    // Reloads the positions in three steps: query them, write them into the quote rows, then clean
    // up and recalculate the rows. Until the rows are done the flag stays false and holds off the
    // periodic refresh.
    positionsLoaded_ = false;
    PositionsLoading();
    {
        // the push bookkeeping changes qryUnitstock under this lock; its passes stop meanwhile
        const std::lock_guard<std::recursive_mutex> positions(positionLock_);
        // The guard clears the flag again even when the query throws; otherwise the passes that
        // watch it would stay stopped.
        stop_ = true;
        const auto resume = qScopeGuard([this] { stop_ = false; });
        qryUnitstock->Close();
        qryUnitstock->SetQueryName(QStringLiteral("FutureHQUnitStockQuery"));
        qryUnitstock->SetQueryCondition(QStringLiteral("l_operator_no =") + OperatorNo());
        qryUnitstock->Open();
        qryUnitstockAfterOpen();
    }
    // The position lock has been given back by now. Holding only one of the two at a time keeps
    // this method out of conflict with merges, which take the grid lock first and then the
    // position lock.
    std::unique_lock<std::recursive_mutex> hold(gridLock_);
    QSet<QString> held;
    QStringList fresh;
    {
        TGridPlace place(dbgBaseHQ, *qryBaseHQ);
        const auto guard = qScopeGuard([&] { positionsLoaded_ = true; });
        // one asynchronous pass for the quotes of every contract met
        std::vector<std::pair<QString, QString>> asked;
        QSet<QString> wanted;
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        for (qryUnitstock->First(); !qryUnitstock->Eof(); qryUnitstock->Next()) {
            const QString code = qryUnitstock->FieldByName(QStringLiteral("vc_inter_code")).AsString();
            // A contract held long and short has two position rows but needs only one quote.
            if (wanted.contains(code))
                continue;
            const RStockinfo* s = stocks->GetStock(code);
            // Mirrors the test of the writing loop below: a contract that will get no row is not
            // asked for.
            if (!s || (!showHolding_ && !LocateRow(code)))
                continue;
            wanted << code;
            asked.emplace_back(GbkDecode(s->Market), GbkDecode(s->ReportCode));
        }
        const std::vector<RQHRealTime> quotes = FetchQuotesAsync(asked, true);
        // the first quote of each code and market, as a walk of the answer finds it
        QHash<QString, const RQHRealTime*> quoteByKey;
        for (const RQHRealTime& q : quotes)
            if (const QString key = q.market + QLatin1Char('|') + q.code; !quoteByKey.contains(key))
                quoteByKey.insert(key, &q);
        const auto quoteOf = [&](const QString& Code, const QString& Market) -> const RQHRealTime* {
            return quoteByKey.value(Market + QLatin1Char('|') + Code, nullptr);
        };
        for (qryUnitstock->First(); !qryUnitstock->Eof(); qryUnitstock->Next()) {
            const QString code = qryUnitstock->FieldByName(QStringLiteral("vc_inter_code")).AsString();
            const bool isLong = qryUnitstock->FieldByName(QStringLiteral("c_position_flag")).AsString() == u"1";
            const RStockinfo* s = stocks->GetStock(code);
            // The second side of a contract finds the row its first side has just posted, so both
            // end up in one row.
            if (LocateRow(code)) {
                qryBaseHQ->Edit();
            } else if (!showHolding_) {
                continue;
            } else {
                // Report code and market make up the subscription key and the quote lookup; a row
                // without them could never receive a price.
                if (!s || !s->ReportCode || !*s->ReportCode || !s->Market || !*s->Market)
                    continue;
                AppendContract(code);
                // 0 marks a row that is here only because it is held. It sorts before the
                // self-selected ones, which start at 1, and the cleanup below may delete it.
                qryBaseHQ->FieldByName(QStringLiteral("l_sort_field")).SetValue(0);
                const QString key = RowKey();
                if (!subscriptions_.contains(key)) {
                    subscriptions_ << key;
                    fresh << key;
                }
            }
            if (s)
                if (const RQHRealTime* q = quoteOf(GbkDecode(s->ReportCode), GbkDecode(s->Market)))
                    FillQuote(*q, TQuoteFill::Fetched);
            WriteSide(isLong, *qryUnitstock);
            qryBaseHQ->Post();
            held.insert(code);
        }
        // rows no longer held: held-only ones go, self-selected ones lose their figures
        for (int r = 1; r <= qryBaseHQ->RecordCount();) {
            qryBaseHQ->SetRecNo(r);
            const auto num = [&](const char* f) { return qryBaseHQ->FieldByName(QLatin1String(f)).AsFloat(); };
            const auto set = [&](const char* f, const QVariant& v) { qryBaseHQ->FieldByName(QLatin1String(f)).SetValue(v); };
            // WriteSide sets this mark, so rows that never carried a position are passed over
            // untouched.
            if (num("l_is_unitstock") != 1) {
                ++r;
                continue;
            }
            const QString code = qryBaseHQ->FieldByName(QStringLiteral("vc_inter_code")).AsString();
            if (!held.contains(code) && num("l_sort_field") <= 0) {
                const QString key = RowKey();
                // The key goes from the list and the subscription is cancelled with it, so a
                // contract that is held again later counts as fresh and is subscribed anew.
                if (subscriptions_.removeAll(key) > 0)
                    SubscribeQuotes({key}, false);
                qryBaseHQ->Delete();
                continue;  // the next row takes this place
            }
            qryBaseHQ->Edit();
            if (!held.contains(code)) {
                set("vc_long_position", QString());
                set("vc_short_position", QString());
                set("en_avg_price", 0.0);
                set("en_today_avg_price", 0.0);
                set("en_profit", 0.0);
            } else if (lite_) {
                // Posted first because Recompute opens and posts an edit of its own. It works out
                // today's part from the previous settlement, as the compact row has no today-open
                // fields.
                qryBaseHQ->Post();
                TQuotePositionMerge::Recompute(*qryBaseHQ);
                ++r;
                continue;
            } else {
                // The compact form's counterpart without Recompute: today's average is the opened
                // value over the opened lots. That value is price times lots without the multiple,
                // so the multiple is left out of the divisor: 2 lots worth 7020 average 3510.
                const double m = num("l_multiple"), p = num("en_last_price");
                set("en_avg_price", orders::DivideOrDefault(0, (num("l_long_amount") + num("l_short_amount")) * m,
                                                            num("en_long_cost") + num("en_short_cost")));
                set("en_today_avg_price",
                    orders::DivideOrDefault(0, num("l_today_long_open_amount") + num("l_today_short_open_amount"),
                                            num("en_today_long_open_value") + num("en_today_short_open_value")));
                set("en_profit", num("l_long_amount") * p * m - num("en_long_cost") + num("en_short_cost") -
                                     num("l_short_amount") * p * m);
            }
            qryBaseHQ->Post();
            ++r;
        }
    }
    hold.unlock();
    if (!fresh.isEmpty()) {
        // Called after the unlock, because it waits for an answer. The new rows are then
        // subscribed here only if the first subscription has already gone out; otherwise they
        // leave with it.
        LoadInitialQuotes(fresh);
        if (subscribed_)
            SubscribeQuotes(fresh, true);
    }
    PositionsDone();
}

bool TfrmHQQuery::RowData(int Row, RHqEntrData& Data) const
{
    // Also covers the row -1 of an invalid index and an empty data set.
    if (Row < 0 || Row >= qryBaseHQ->RecordCount())
        return false;
    TKwDataSet& r = *qryBaseHQ;
    // Moves the shared cursor although the method is const, so callers must not rely on the row
    // they stood on before.
    r.SetRecNo(Row + 1);
    const auto text = [&](const char* f) { return r.FieldByName(QLatin1String(f)).AsString(); };
    const auto num = [&](const char* f) { return r.FieldByName(QLatin1String(f)).AsFloat(); };
    // Starts from defaults, so nothing of an earlier row survives in members not set here.
    Data = RHqEntrData{};
    Data.vc_inter_code = text("vc_inter_code");
    Data.c_market_no = text("c_market_no");
    Data.vc_report_code = text("vc_report_code");
    Data.vc_stock_name = text("vc_stock_name");
    Data.en_last_price = num("en_last_price");
    Data.l_long_amount = int(num("l_long_amount"));
    Data.l_short_amount = int(num("l_short_amount"));
    Data.en_buy_price1 = num("en_buy_price1");
    Data.en_sale_price1 = num("en_sale_price1");
    Data.en_pre_settlement_price = num("en_pre_price");
    Data.en_row_last_price = Data.en_last_price;
    Data.l_buy_amount1 = int(num("l_buy_amount1"));
    Data.l_sale_amount1 = int(num("l_sale_amount1"));
    Data.PriceColumn = priceColumn_;
    return true;
}

bool TfrmHQQuery::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested before the cast, since only mouse events can be read as QMouseEvent.
    if (watched == dbgBaseHQ->viewport() &&
        (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress) && qryBaseHQ->RecordCount() > 0) {
        const int x = static_cast<QMouseEvent*>(event)->position().toPoint().x();
        const auto inside = [&](const char* f) {
            const int c = FieldColumn(*qryBaseHQ, QLatin1String(f));
            const int left = dbgBaseHQ->columnViewportPosition(c);
            // A hidden column never counts, whatever position it reports.
            return !dbgBaseHQ->isColumnHidden(c) && x >= left && x <= left + dbgBaseHQ->columnWidth(c);
        };
        // 1 over the bid price, 2 over the ask price and 3 anywhere else. It follows each move, so
        // RowData reports the column the mouse was last over.
        priceColumn_ = inside("en_buy_price1") ? 1 : inside("en_sale_price1") ? 2 : 3;
        // the compact pane remembers the column of the press only
        if (lite_ && event->type() == QEvent::MouseButtonPress)
            clickedField_ = priceColumn_ == 1 ? u"en_buy_price1"_qs : priceColumn_ == 2 ? u"en_sale_price1"_qs : QString();
    }
    // The event is passed on, so selection and scrolling work as without the filter.
    return QWidget::eventFilter(watched, event);
}

void TfrmHQQuery::btnDefineStockClick()
{
    {
        std::unique_ptr<TfrmFutureSelectStock> editor;
        if (lite_)
            editor = std::make_unique<TfrmFutureSelectStockLite>(nullptr);
        else
            editor = std::make_unique<TfrmFutureSelectStock>(nullptr);
        // Any other result leaves rows and settings as they are. Otherwise the order matters: the
        // list is loaded before the positions, because LoadSelfStocks drops the held-only rows and
        // gives new rows no position figures.
        if (editor->exec() == 6) {
            ReloadParams();
            LoadSelfStocks();
            try {
                RefreshPositions();
            } catch (const KwError& e) {
                ShowErrorBox(e.message());
            }
        }
    }
    // Applies waiting quotes at once rather than at the next tick; the editor is already destroyed
    // at this point.
    tmrRefHQTimer();
}

// The common start of closing and withdrawing: checks that the form may act, settles on a row and
// copies it into Row. False means that nothing must be sent.
bool TfrmHQQuery::StartRowAction(TQuoteRowContract& Row)
{
    if (qryBaseHQ->IsEmpty() || !isVisible() || !isEnabled())
        return false;
    // The desk's window must be the one the trader works in; the compact desks act on their
    // own pane without asking.
    if (QWidget* w = window(); !lite_ && (!w || !w->isActiveWindow()))
        return false;
    setFocus();
    QModelIndex current = dbgBaseHQ->currentIndex();
    // With no current row, or one beyond a list that has become shorter, the first row is taken.
    if (!current.isValid() || current.row() >= qryBaseHQ->RecordCount()) {
        dbgBaseHQ->selectRow(0);
        current = dbgBaseHQ->currentIndex();
    }
    const int r = current.isValid() ? current.row() : 0;
    // Held only while the row is copied. The action then works with its own copy, so pushes can go
    // on changing the grid during a long closing.
    std::unique_lock<std::recursive_mutex> hold(gridLock_);
    qryBaseHQ->SetRecNo(r + 1);
    const auto text = [&](const char* f) { return qryBaseHQ->FieldByName(QLatin1String(f)).AsString().trimmed(); };
    const auto num = [&](const char* f) { return qryBaseHQ->FieldByName(QLatin1String(f)).AsFloat(); };
    Row.InterCode = text("vc_inter_code");
    Row.ReportCode = text("vc_report_code");
    Row.LastPrice = num("en_last_price");
    Row.BuyPrice1 = num("en_buy_price1");
    Row.SalePrice1 = num("en_sale_price1");
    return !Row.InterCode.isEmpty();
}

void TfrmHQQuery::DoQicEntrusts()
{
    TQuoteRowContract row;
    if (!StartRowAction(row))
        return;
    TQuoteRowCloseSettings s;
    try {
        s.AccountMode = GetCompanyAccountMode();
    } catch (const KwError&) {
        // When the mode cannot be read, the closing goes on with 1 instead of being given up.
        s.AccountMode = 1;
    }
    s.OperatorNo = OperatorNo();
    GetMac(s.Mac);
    s.Tell = OnActionText;
    // Comes last, so the user's closing settings complete what was filled in above.
    CloseSettings(s);
    try {
        CloseQuoteRowHoldings(work_, row, *qryEntrustUnitstock, s);
    } catch (const KwError& e) {
        ShowErrorBox(e.message());
    }
}

void TfrmHQQuery::CloseSettings(TQuoteRowCloseSettings& s)
{
    // A copy, which the function below keeps in turn: settings reloaded during a closing do not
    // change the prices of the entrusts still to come.
    const RKPCang p = params_;
    s.PriceKind = [p](const QString& Direction, const QString& Market, QString& Kind, int& Offset) {
        // W closes long lots and so takes the selling settings; any other direction takes the
        // buying ones.
        if (Direction == u"W")
            ResolvePriceKind(p.sSalePCEntr, p.iSalePCEntr, p.sSalePCBase, p.iSalePCBase, Market, Kind, Offset);
        else
            ResolvePriceKind(p.sBuyPCEntr, p.iBuyPCEntr, p.sBuyPCBase, p.iBuyPCBase, Market, Kind, Offset);
    };
    s.Second = p.chkPCSecond;
    s.Success = p.chkPCSuccess;
    s.MoneyUnit = p.chkMoneyUnit;
}

void TfrmHQQuery::DoQicWithdraw()
{
    TQuoteRowContract row;
    if (!StartRowAction(row))
        return;
    try {
        // Works on the copied contract and reports through OnActionText; an error ends in a
        // message box and does not leave the click handler.
        WithdrawQuoteRowEntrusts(row, *qryWithdraw, OnActionText);
    } catch (const KwError& e) {
        ShowErrorBox(e.message());
    }
}

TfrmHQQuery* CreateHQQueryForm(QWidget* Owner)
{
    // Owner becomes the Qt parent and deletes the form with itself; with a null Owner that is left
    // to the caller.
    return new TfrmHQQuery(Owner);
}

}  // namespace futures
