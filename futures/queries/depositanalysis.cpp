/*
 * Shows the margin position of futures units and warns when equity, losses or overnight margin
 * cross their limits. A worker thread asks a service for balances and margins, keeps them in a
 * lock-protected state shared with the window and posts an event; the window then either queries
 * its rows again or recomputes the margin columns alone. The computed rows feed the grid's texts,
 * colours and filter, and the current row decides which holdings, ticket and closing orders appear
 * below. A second page queries holdings and their opening entries, for today or for past days. The
 * dialogs for conditions, warning limits and refresh timing work through the operator's stored
 * settings or through condition strings whose parts are joined by the character with code 1.
 */
#include "futures/queries/depositanalysis.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/unitlevel.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/uenableinterface.h"
#include "framework/data/middleware/recordcall.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/forms/gridprint.h"
#include "orders/services/views/formqueryclientdatabase.h"
#include "risk/dimensions/controlgrouplist.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/forms/windowmessages.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "futures/holdings/futureholdingslite.h"
#include "futures/lite/tickets/futureliteticket.h"
#include "futures/queries/futurequeryviews.h"
#include "futures/queries/futurequeryviewslite.h"
#include "futures/services/futurepublic.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QFont>
#include <QImage>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QToolButton>

#include <memory>
#include <QTabWidget>
#include <QTableView>
#include <QTime>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <optional>
#include <cstring>

namespace futures {

namespace {

// The event type is derived from the message number, so the worker's post and the window's event
// handler compare the same value.
constexpr QEvent::Type kResultsEvent = WindowMessageType(futuresmsg::DepositResults);
constexpr int kTrendWidth = 230;
// The five filter boxes are stored under this section name; reading and writing have to use the
// same one.
const QString kChecksSection = QStringLiteral("TFrmFundAssetManage");

// The worker's results: 1 re-query, 2 margins only.
class TDepositResults : public QEvent {
public:
    // Created by the worker with new and handed to postEvent, after which Qt owns and deletes it.
    explicit TDepositResults(int Kind) : QEvent(kResultsEvent), Kind(Kind) { }
    int Kind;
};

// Reads figures as they are displayed: "1,234.50" gives 1234.5. Text that is no number, empty text
// included, gives 0, so callers cannot tell a missing figure from a zero.
double Number(const QString& Text)
{
    bool ok = false;
    const double v = QString(Text).remove(QLatin1Char(',')).trimmed().toDouble(&ok);
    return ok ? v : 0;
}

// Dates are compared and queried as plain numbers: year 2000, month 3, day 5 gives 20000305. Later
// dates give larger numbers, which the range conditions rely on.
int Yyyymmdd(const QDate& d)
{
    return d.year() * 10000 + d.month() * 100 + d.day();
}

// The default is returned in three cases: no settings store, no stored value, and a value stored
// as empty text.
QString ConfigValue(const QString& Section, const QString& Key, const QString& Default = QString())
{
    QString v;
    TMemStoreRef<IOperconfigure> config("Operconfigure");
    if (config.get())
        config->ReadValue(Section, Key, Default, v);
    return v.isEmpty() ? Default : v;
}

// The analysis columns (the template group is not shown).
const TDataGridColumn kColumns[] = {
    {.field = "L_DATE", .title = "日期"},
    {.field = "L_FUND_ID", .title = "账户名称"},
    {.field = "L_ASSET_ID", .title = "单元名称"},
    {.field = "EN_FUTURE_USEABLE", .title = "可用保证金"},
    {.field = "EN_ZHQY", .title = "当前权益"},
    {.field = "EN_DRZPCYK", .title = "当日平仓盈亏(盯市)"},
    {.field = "EN_ZYK", .title = "总持仓盈亏(盯市)"},
    {.field = "EN_ZYKFD", .title = "总持仓盈亏(逐笔)"},
    {.field = "EN_ZYBZJ", .title = "占用保证金"},
    {.field = "EN_RISK_RATIO", .title = "风险度(%)"},
    {.field = "en_ZHSZ", .title = "持仓市值"},
    {.field = "en_begin_cash", .title = "期初权益"},
    {.field = "en_today_profit", .title = "日内盈亏(%)"},
    {.field = "EN_BEGIN_ASSET", .title = "期初资产"},
    {.field = "EN_ACCUMULATE_PROFITSZ", .title = "累计盈亏"},
    {.field = "en_accumulate_profit", .title = "累计盈亏(%)"},
    {.field = "EN_WARNING_VALUE", .title = "预警值"},
    {.field = "EN_STOP_VALUE", .title = "止损值"},
    {.field = "en_uncover_profit", .title = "隔夜仓单比例(%)"},
    {.field = "C_ASSET_STATUS", .title = "单元状态"},
    {.field = "EN_ZHCRJ", .title = "账户出入金"},
    {.field = "EN_ZFY", .title = "总费用"},
    {.field = "EN_MAX_RATIO", .title = "当前允许持仓占比(%)"},
    {.field = "L_YIDEL_GROUP", .title = "", .shown = false},
};

// The analysis rows as the grid shows them: names for keys, the formats of the columns, "/"
// for the margins in history mode, the status text and the warning pictures.
TDataGridModel* MakeDepositModel(TKwDataSet* Rows, Tfrmdepositanalysis* Window)
{
    // The model keeps a pointer to the window and reads its limits, name lookups and History flag
    // at the moment a cell is drawn, so a change of these needs a repaint and no new model.
    auto* m = new TDataGridModel(Rows, Window);
    m->SetShowByKind(false);
    // Reads the stored number and not the shown text, because the Text rule below turns the status
    // into words.
    const auto status = [m](int Row) { return Number(m->Raw(Row, QLatin1StringView("C_ASSET_STATUS"))); };
    // Loss limits are entered as positive percentages and compared with their negative: with a
    // limit of 5, a profit of -6.2 gets the picture and -4 does not. The overnight ratio warns
    // above its limit instead. A limit of 0 switches that warning off. The equity column goes by
    // the row's status and not by a limit.
    m->Decoration = [m, Window, status](int Row, const QString& Field) -> QVariant {
        const TDepositWarnings& w = Window->Warnings;
        const auto own = [&] { return Number(m->Raw(Row, Field)); };
        const char* picture = nullptr;
        if (IsField(Field, "EN_ACCUMULATE_PROFIT") && own() <= -w.AccumulateProfit && w.AccumulateProfit != 0)
            picture = "png.ins.warn2";
        else if (IsField(Field, "EN_TODAY_PROFIT") && own() <= -w.TodayProfit && w.TodayProfit != 0)
            picture = "png.ins.warn2";
        else if (IsField(Field, "EN_UNCOVER_PROFIT") && w.UncoverProfit != 0 && own() > w.UncoverProfit)
            picture = "png.ins.warn2";
        else if (IsField(Field, "EN_ZHQY") && status(Row) == -2)
            picture = "png.ins.warn2";
        else if (IsField(Field, "EN_ZHQY") && status(Row) == -1)
            picture = "png.ins.warn1";
        // Most columns end here, before the skin is asked for a picture.
        if (!picture)
            return QVariant();
        // Drawing calls this, so an exception must not leave it; a missing picture costs the icon
        // and nothing else.
        try {
            if (const QImage* image = GetSkinGraphic(picture))
                return image->scaled(16, 16);
        } catch (const std::exception&) {
            // No skin picture: the cell shows none.
        }
        return QVariant();
    };
    // the equity of a unit at its warning or stop line
    const auto warned = [status](int Row, const QString& Field) {
        // Gives the status for the equity column alone and 0 for other columns, so that colour and
        // bold type follow one test.
        if (!IsField(Field, "EN_ZHQY"))
            return 0.0;
        const double s = status(Row);
        return s == -1 || s == -2 ? s : 0.0;
    };
    // A default QColor is invalid and means that the row asks for no colour of its own.
    m->CellColour = [warned](int Row, const QString& Field) {
        const double s = warned(Row, Field);
        return s == -2 ? QColor(Qt::red) : s == -1 ? QColor(Qt::darkYellow) : QColor();
    };
    m->Bold = [warned](int Row, const QString& Field) { return warned(Row, Field) != 0; };
    // Turns stored values into shown text; the rows keep their numbers, which the filter, the
    // colours and the computations go on using. The first matching case returns, so special
    // columns come before the general "EN_" format.
    m->Text = [Window](int, const QString& Field, const QString& Own) -> std::optional<QString> {
        if (IsField(Field, "L_DATE")) {
            const QString text = FormatIntDateText(Own);
            return text == QLatin1String("0") ? QString() : text;
        }
        // Keys are replaced by names from the caches. When there is no lookup or it gives no name,
        // the key itself is shown, so the row can still be recognised.
        const bool fund = IsField(Field, "L_FUND_ID");
        if (fund || IsField(Field, "L_ASSET_ID")) {
            const int id = int(Number(Own));
            const TFtrQueryCaches& c = Window->Caches;
            const QString text = fund ? (c.FundName ? c.FundName(id) : QString())
                                      : (c.AssetName ? c.AssetName(id) : QString());
            return text.isEmpty() ? Own : text;
        }
        // Passing through a number brings variants such as "-1.00" to the one form "-1" before the
        // text is chosen.
        if (IsField(Field, "C_ASSET_STATUS"))
            return DepositAssetStatusText(QString::number(Number(Own)));
        const bool margin = IsField(Field, "EN_FUTURE_USEABLE") || IsField(Field, "EN_ZYBZJ");
        const bool ratio = IsField(Field, "EN_MAX_RATIO");
        // Past days have no live margins and no current cap, so these columns show a slash instead
        // of a figure that might be taken for real.
        if ((margin || ratio) && Window->History)
            return QStringLiteral("/");
        // Stored as a fraction and shown as a percentage: 0.35 becomes 35.00. An empty value means
        // that no cap is set and is shown as a slash, unlike a cap of 0.
        if (ratio)
            return Own.trimmed().isEmpty() ? QStringLiteral("/") : FormatFloatMask(Number(Own) * 100, u"#,##0.00");
        if (margin)
            return FormatFloatMask(Number(Own), u"#,##0.00");
        if (IsField(Field, "EN_WARNING_VALUE") || IsField(Field, "EN_STOP_VALUE"))
            return FormatFloatMask(Number(Own), u"###,###,###,##0.0");
        if (Field.startsWith(QLatin1String("EN_")))
            return FormatFloatMask(Number(Own), u"###,###,###,##0.00");
        return Own;
    };
    return m;
}

// A list of chosen codes quoted for an in-list; an item of anything but letters and digits is
// no code and is dropped.
QString QuotedCodes(const QString& List)
{
    // The list a,b,c becomes a','b','c, with the outer quotes left to the caller's text. A piece
    // holding a quote, a blank inside or a letter beyond ASCII is dropped whole, so no piece can
    // end the quoted text early. An empty result tells the caller to leave the condition out.
    QStringList out;
    for (const QString& item : List.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString code = item.trimmed();
        if (!code.isEmpty() &&
            std::all_of(code.cbegin(), code.cend(), [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); }))
            out << code;
    }
    return out.join(QStringLiteral("','"));
}

// A list of chosen keys as whole numbers.
QString NumberKeys(const QString& List)
{
    // Parsing and printing again keeps digits and sign only: "12, 007,x" gives "12,7". Pieces that
    // are no number are dropped, so an entirely unreadable list ends empty and adds no condition.
    QStringList out;
    for (const QString& p : List.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qlonglong v = p.trimmed().toLongLong(&ok);
        if (ok)
            out << QString::number(v);
    }
    return out.join(QLatin1Char(','));
}

// The columns of the holdings tab's two grids (those without a title are not shown).
const TDataGridColumn kHoldingColumns[] = {
    {.field = "L_DATE", .title = "日期"},
    {.field = "L_FUND_ID", .title = "账户"},
    {.field = "VC_FUND_NAME", .title = "账户名称"},
    {.field = "L_ASSET_ID", .title = "单元"},
    {.field = "VC_ASSET_NAME", .title = "单元名称"},
    {.field = "L_CURRENT_AMOUNT", .title = "持仓"},
    {.field = "C_POSITION_FLAG", .title = "多空"},
    {.field = "VC_INTER_CODE", .title = "", .shown = false},
    {.field = "VC_STOCK_NAME", .title = "合约名称"},
    {.field = "VC_REPORT_CODE", .title = "合约代码"},
    {.field = "VC_RIC_CODE", .title = "", .shown = false},
    {.field = "VC_BLOOMBERG_CODE", .title = "", .shown = false},
    {.field = "VC_INTERNATIONAL_CODE", .title = "", .shown = false},
    {.field = "VC_SEDOL_CODE", .title = "", .shown = false},
    {.field = "VC_CUSIP_CODE", .title = "", .shown = false},
    {.field = "EN_FDYK", .title = "浮动盈亏"},
    {.field = "EN_DSYK", .title = "盯市盈亏"},
    {.field = "EN_AVG_COST", .title = "成本均价"},
    {.field = "EN_VALUE", .title = "合约市值"},
    {.field = "EN_PRE_PRICE", .title = "前结算价"},
    {.field = "EN_PRICE", .title = "结算价"},
    {.field = "EN_OPEN_PRICE", .title = "", .shown = false},
    {.field = "EN_LAST_PRICE", .title = "最新价"},
    {.field = "EN_DTBZJ", .title = "保证金占用"},
    {.field = "EN_JTBZJ", .title = "保证金占用(静态)"},
    {.field = "C_INVEST_TYPE", .title = "投资类型"},
    {.field = "EN_REAL_PRICE", .title = "", .shown = false},
    {.field = "L_KIND_NO", .title = "", .shown = false},
    {.field = "C_MARKET_NO", .title = "", .shown = false},
    {.field = "VC_MARKET_NAME", .title = "交易市场"},
};
// The opening entries under the holdings. The order of the lines is the order LayHoldingColumns
// gives the grid, and a field hidden here is not shown although the query returns it.
const TDataGridColumn kDetailColumns[] = {
    {.field = "L_DATE", .title = "日期"},
    {.field = "VC_STOCK_NAME", .title = "合约名称"},
    {.field = "VC_REPORT_CODE", .title = "合约代码"},
    {.field = "VC_RIC_CODE", .title = "", .shown = false},
    {.field = "VC_BLOOMBERG_CODE", .title = "", .shown = false},
    {.field = "VC_INTERNATIONAL_CODE", .title = "", .shown = false},
    {.field = "VC_SEDOL_CODE", .title = "", .shown = false},
    {.field = "VC_CUSIP_CODE", .title = "", .shown = false},
    {.field = "EN_OPEN_PRICE", .title = "开仓价格"},
    {.field = "C_POSITION_FLAG", .title = "多空"},
    {.field = "L_OPEN_DATE", .title = "开仓日期"},
    {.field = "L_OPEN_TIME", .title = "开仓时间"},
    {.field = "L_OPEN_AMOUNT", .title = "开仓数量"},
    {.field = "L_HOLDING_AMOUNT", .title = "持仓"},
    {.field = "EN_FDYK", .title = "浮动盈亏(逐笔)"},
    {.field = "EN_ZYBZJ", .title = "保证金占用"},
    {.field = "EN_JTBZJ", .title = "保证金占用(静态)"},
    {.field = "C_INVEST_TYPE", .title = "投资类型"},
    {.field = "EN_ZFY", .title = "总费用"},
    {.field = "EN_DRZPCYK", .title = "当日平仓盈亏"},
    {.field = "EN_ZPCJSSY", .title = "平仓结算收益"},
    {.field = "L_KIND_NO", .title = "", .shown = false},
};

// A holdings grid after each load: the table's fields in its order, fitted to the rows.
void LayHoldingColumns(QTableView* Grid, TKWQuery* Rows, std::span<const TDataGridColumn> Columns)
{
    // Works from left to right, so a column already placed is not pushed on by a later move. The
    // visual position is looked up anew for each field because earlier moves have changed it;
    // fields the query did not return are skipped, and the target is limited to the last column.
    QHeaderView* h = Grid->horizontalHeader();
    for (int k = 0; k < int(Columns.size()); ++k)
        if (TKwField* f = Rows->FindField(QString::fromLatin1(Columns[size_t(k)].field)))
            h->moveSection(h->visualIndex(f->Index()), std::min(k, h->count() - 1));
    WidenColumnsToFit(Grid);
}

// The holdings and their entries as the grids show them: dates, the entry's time, the
// dictionary texts, prices at the contract's tick and "#,##0.00" amounts.
TDataGridModel* MakeHoldingQueryModel(TKwDataSet* Rows, QObject* Parent, const TFtrQueryCaches& Caches, bool Detail,
                                      std::function<QString()> HoldingMarket = {})
{
    // Serves both grids; Detail tells them apart. The text rule keeps a reference to the caches
    // and no copy, so they have to exist for as long as the model is asked for texts.
    auto* m = new TDataGridModel(Rows, Parent);
    m->SetShowByKind(false);
    m->Text = [m, &Caches, Detail, HoldingMarket = std::move(HoldingMarket)](int Row, const QString& Field,
                                                                             const QString& Own) -> std::optional<QString> {
        if (IsField(Field, "L_DATE") || IsField(Field, "L_OPEN_DATE"))
            return FormatIntDateText(Own);
        // The time is one number: 93005 gives 93005 / 10000 = 9, then 30, then 5, each padded to
        // two digits, so the cell shows 09:30:05.
        if (IsField(Field, "L_OPEN_TIME")) {
            const int t = int(Number(Own));
            return QStringLiteral("%1:%2:%3")
                .arg(t / 10000, 2, 10, QLatin1Char('0'))
                .arg(t / 100 % 100, 2, 10, QLatin1Char('0'))
                .arg(t % 100, 2, 10, QLatin1Char('0'));
        }
        if (IsField(Field, "C_POSITION_FLAG")) {
            const QString side = DictionaryName(40350, Own.trimmed(), TNameFallback::Code);
            // The Hong Kong exchange's short entries read as long ones.
            if (Detail && HoldingMarket && side == u"空仓"_qs && HoldingMarket() == u"港期所"_qs)
                return QStringLiteral("多仓");
            return side;
        }
        if (IsField(Field, "C_INVEST_TYPE"))
            return DictionaryName(40351, Own.trimmed(), TNameFallback::Code);
        // Names replace keys in the holdings grid alone; the entries' grid has no account or unit
        // columns in its table.
        const bool fund = IsField(Field, "L_FUND_ID");
        if (!Detail && (fund || IsField(Field, "L_ASSET_ID"))) {
            const int id = int(Number(Own));
            const auto& named = fund ? Caches.FundName : Caches.AssetName;
            const QString shown = named ? named(id) : QString();
            return shown.isEmpty() ? Own : shown;
        }
        // The cost beside the settlement prices, at the contract's decimals as they are.
        const bool open = IsField(Field, "EN_OPEN_PRICE");
        // Holdings show all of these prices at the contract's own decimals, the entries just their
        // opening price. What is left over with the "EN_" prefix falls to the two-decimal format
        // below, so this test has to come first.
        const bool price = open || IsField(Field, "EN_PRE_PRICE") || IsField(Field, "EN_PRICE") ||
                           IsField(Field, "EN_LAST_PRICE") || IsField(Field, "EN_REAL_PRICE") ||
                           IsField(Field, "EN_AVG_COST");
        if (price && (!Detail || open))
            return FormatGroupedPriceByTick(Number(Own),
                                            GetFutureTick(m->Raw(Row, QLatin1StringView("VC_INTER_CODE")).trimmed()));
        if (Field.startsWith(QLatin1String("EN_")))
            return FormatFloatMask(Number(Own), u"#,##0.00");
        return Own;
    };
    return m;
}

}  // namespace

// Ratios over an equity or opening value of 0 count as 0, so that no infinity or NaN reaches a
// cell or a comparison. DepositDivide(500, 0) gives 0.
double DepositDivide(double A, double B)
{
    if (B == 0 || !std::isfinite(A / B))
        return 0;
    return A / B;
}

double YieldRatioCap(const std::vector<TYieldTier>& Tiers, const QString& Group, double YieldPercent, double Ratio)
{
    size_t at = Tiers.size();
    for (size_t i = 0; i < Tiers.size(); ++i)
        if (Tiers[i].Group == Group && Tiers[i].Index == 1) {
            at = i;
            break;
        }
    // The cap that applies when the group is unknown or the yield lies above its last tier: a
    // ratio is then limited to 1, the whole.
    double cap = 1;
    for (size_t i = at; i < Tiers.size() && Tiers[i].Group == Group; ++i)
        if (Tiers[i].MinYield >= YieldPercent / 100) {
            cap = Tiers[i].MaxProp;
            break;
        }
    // Lowers a ratio that is above the cap and never raises one below it.
    return Ratio > cap ? cap : Ratio;
}

// The stop line is tested first, so it wins when both lines are crossed. Reaching a line counts as
// crossing it: with warning 120 and stop 90, an equity of 121 gives 0, 120 gives -1 and 90 gives
// -2.
int DepositAssetStatus(double Equity, double WarningValue, double StopValue)
{
    if (Equity - StopValue <= 0)
        return -2;
    return Equity - WarningValue > 0 ? 0 : -1;
}

// Compares as a number, so "-1" and "-1.0" read alike. Other text, empty text included, is shown
// with "-未知" added, which keeps an unexpected status visible.
QString DepositAssetStatusText(const QString& Status)
{
    const QString s = Status.trimmed();
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (ok && v == 0)
        return QStringLiteral("正常");
    if (ok && v == -1)
        return QStringLiteral("预警");
    if (ok && v == -2)
        return QStringLiteral("止损");
    return s + QStringLiteral("-未知");
}

// Two groups of boxes, joined by "and". A group with nothing checked does not restrict, hence
// (1=1); otherwise it starts from (1=0), to which each checked box adds an "or". Normal with
// holdings gives ((1=0) or (C_ASSET_STATUS = 0)) and ((1=0) or (en_ZHSZ > 0)). The outer brackets
// are needed because "and" binds tighter than "or".
QString DepositFilterExpression(bool Normal, bool Warning, bool Stop, bool Holding, bool ZeroHolding)
{
    QString holding = QStringLiteral("(1=1)");
    if (Holding || ZeroHolding) {
        holding = QStringLiteral("(1=0)");
        if (Holding)
            holding += QStringLiteral(" or (en_ZHSZ > 0)");
        if (ZeroHolding)
            holding += QStringLiteral(" or (en_ZHSZ <= 0)");
    }
    QString status = QStringLiteral("(1=1)");
    if (Normal || Warning || Stop) {
        status = QStringLiteral("(1=0)");
        if (Normal)
            status += QStringLiteral(" or (C_ASSET_STATUS = 0)");
        if (Warning)
            status += QStringLiteral(" or (C_ASSET_STATUS = -1)");
        if (Stop)
            status += QStringLiteral(" or (C_ASSET_STATUS= -2)");
    }
    return QLatin1Char('(') + status + QStringLiteral(") and (") + holding + QLatin1Char(')');
}

// -1 stands for no time limit: the worker then sleeps until it is woken. A time limit applies only
// when margins are to be refreshed along with a running timer, and is at least two seconds: an
// interval of 1000 gives 2000, one of 5000 stays.
int DepositWorkerWaitMs(bool Sync, bool TimerEnabled, int IntervalMs)
{
    if (!Sync || !TimerEnabled)
        return -1;
    return std::max(IntervalMs, 2000);
}

// Adds to Into and leaves the entries of other units alone. The value is "balance|margin", the
// form that Recompute splits again. False means that the call as a whole failed and nothing was
// added.
bool CallFuturesBalances(const QStringList& Assets, QHash<int, QString>& Into)
{
    TBiz2Packer p;
    p.BeginPack();
    p.AddIntField(QLatin1StringView("l_asset_id"));
    for (int i = 0; i < Assets.size(); ++i) {
        // The first unit goes into the row that packing starts with; a new row is begun before
        // each further one, so no empty row is sent at the end.
        if (i > 0)
            p.PostRow();
        p.FindField("l_asset_id")->SetValue(Assets[i].toInt());
    }
    p.EndPack();
    TBiz2Unpacker reply;
    QString failure;
    if (CallRowsService(QStringLiteral("svc_if_balance"), p, reply, failure) != 0)
        return false;
    for (reply.First(); !reply.IsEOF(); reply.Next()) {
        // An error concerns one unit's row, so the row is left out and the rest of the reply is
        // still used.
        if (StrToIntNoComma(reply.FindField("ErrCode") ? reply.FindField("ErrCode")->AsString() : QString()) != 0)
            continue;
        TBizField* asset = reply.FindField("l_asset_id");
        TBizField* balance = reply.FindField("en_balance");
        TBizField* margin = reply.FindField("en_holding_margin");
        if (!asset || !balance || !margin)
            continue;
        Into.insert(int(StrToIntNoComma(asset->AsString())), balance->AsString() + QLatin1Char('|') + margin->AsString());
    }
    return true;
}

// Data points to a shared pointer on the heap made by StartWorker. The worker copies it and
// deletes the holder, so from here on it shares ownership of the state, which therefore outlives a
// window closed during a call.
void RunDepositWorker(void* Data, const char16_t*)
{
    const std::shared_ptr<TDepositShared> s = *static_cast<std::shared_ptr<TDepositShared>*>(Data);
    delete static_cast<std::shared_ptr<TDepositShared>*>(Data);
    int wait = -1;
    // Called with the lock held; waiting releases it and takes it back before returning. The test
    // of Woken and Stop covers a wake-up that came while the service was being called, which would
    // otherwise be lost.
    const auto sleep = [&](std::unique_lock<std::mutex>& lock) {
        const auto ready = [&] { return s->Woken || s->Stop; };
        if (wait < 0)
            s->Wake.wait(lock, ready);
        else
            s->Wake.wait_for(lock, std::chrono::milliseconds(wait), ready);
    };
    std::unique_lock<std::mutex> lock(s->Lock);
    while (!s->Stop) {
        // New settings are taken over at the start of a round, so wait stays a local value that
        // needs no lock. Before the first settings it is -1.
        if (s->ParamsChanged) {
            wait = DepositWorkerWaitMs(s->Sync, s->TimerEnabled, s->IntervalMs);
            s->Woken = false;
            s->ParamsChanged = false;
        }
        // A copy, because the window may replace the list while the call below runs without the
        // lock.
        const QStringList assets = s->Assets;
        // Without units there is nothing to ask, so neither the service is called nor an event
        // posted.
        if (assets.isEmpty()) {
            sleep(lock);
            continue;
        }
        const auto call = s->Call;
        // The call can take long. Holding the lock during it would block the window's thread,
        // which takes the same lock for its buttons, its settings and its recomputation.
        lock.unlock();
        QHash<int, QString> answered;
        bool ok = false;
        // An exception must not leave the thread function, as that would end the program; it
        // counts as a failed call. Call, when set, stands in for the service.
        try {
            ok = call ? call(assets, answered) : CallFuturesBalances(assets, answered);
        } catch (...) {
            ok = false;
        }
        lock.lock();
        // The window may have closed during the call; its results are then dropped.
        if (s->Stop)
            break;
        ++s->Cycles;
        // After a failed call the balances of an earlier round stay, so the grid goes on showing
        // the last known figures.
        if (ok)
            for (auto it = answered.cbegin(); it != answered.cend(); ++it)
                s->Balances.insert(it.key(), it.value());
        // A requested query is answered with kind 1 even when the service failed, so the query
        // button still brings the rows up to date. The request is cleared under the lock, so each
        // one is answered once.
        int kind = 2;
        if (s->QueryRequested) {
            s->Woken = false;
            s->QueryRequested = false;
            kind = 1;
        }
        // Posted under the lock: the window clears Window under it before it goes.
        if (s->Window)
            QCoreApplication::postEvent(s->Window, new TDepositResults(kind));
        sleep(lock);
    }
    s->Done = true;
}

TUnitPanes EmbedUnitPanes(QWidget* HoldingTab, QWidget* EntrustTab, QWidget* DealTab, int TicketWidth, int TicketMinWidth)
{
    // The unit's holdings with the ticket beside them, its closing entrusts and deals; closes
    // from here are launched as "N".
    TUnitPanes p;
    // The holdings take what the ticket leaves; the splitter between them moves the ticket's edge.
    auto* split = new QSplitter(Qt::Horizontal, HoldingTab);
    // The name is looked up later by the code that adds the quote panel and hides the ticket, so
    // it has to stay as it is.
    split->setObjectName(QStringLiteral("splHolding"));
    split->setChildrenCollapsible(false);
    // The tab must already have a layout; the caller gives it one before coming here.
    HoldingTab->layout()->addWidget(split);
    p.Holdings = new TfrmStockHoldingLite(split, 0);
    p.Holdings->setObjectName(QStringLiteral("frmStockHoldingLite"));
    p.Holdings->SetLaunchFlag(QStringLiteral("N"));
    split->addWidget(p.Holdings);
    // A unit's few positions: room for whole contract names and sides.
    KeepColumnsFitted(p.Holdings->dbgrHolding);
    p.Ticket = new TfrmFutureSingleEntrustLite(split, false);
    p.Ticket->SetLaunchFlag(QStringLiteral("N"));
    // The ticket is a form: shown in place, so that its own show fills its account pickers.
    p.Ticket->setWindowFlags(Qt::Widget);
    split->addWidget(p.Ticket);
    p.Ticket->setMinimumWidth(TicketMinWidth);
    p.Ticket->resize(TicketWidth, p.Ticket->height());
    // When the window is resized the holdings take the change and the ticket keeps its width.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    // The tab may still be narrower than the ticket before it was first laid out, so a larger
    // width is assumed for the starting split.
    const int width = std::max(HoldingTab->width(), TicketWidth + 1);
    split->setSizes({width - split->handleWidth() - TicketWidth, TicketWidth});
    p.Ticket->show();
    // The views are forms too: laid into their tabs as plain widgets, else they stay hidden
    // windows of their own.
    p.EntrustView = CreateFutEntrustViewLite(EntrustTab, QStringLiteral("MN"));
    // Its settings are the holdings pane's here, not the desks'.
    p.EntrustView->SetParamSection(QStringLiteral("FutureStockHolding_Param"));
    EmbedFormInTab(p.EntrustView, EntrustTab);
    p.DealView = CreateFutureRealDealViewLite(DealTab, QStringLiteral("MN"));
    EmbedFormInTab(p.DealView, DealTab);
    // The views list the unit's rows alone: no summary pane to fold out beside them.
    for (orders::TfrmDataViewRoot* root :
         {static_cast<orders::TfrmDataViewRoot*>(p.EntrustView), static_cast<orders::TfrmDataViewRoot*>(p.DealView)}) {
        root->btnStretchLeft->hide();
        root->btnStretchRight->hide();
    }
    // Ticket, entrust view and holdings are made known to each other last, when all of them exist.
    p.Ticket->SetEntrustView(p.EntrustView);
    // The ticket's settings reach the holdings beside it, as on the desk.
    p.Ticket->SetHoldingForm(p.Holdings);
    return p;
}

// Panes is a function and not a value because the button is made before the panes: they are
// fetched at the click, and those not created yet come as null and are passed over.
void AddUnitPanesLayoutButton(QTabWidget* Tabs, std::function<TUnitPanes()> Panes)
{
    auto* button = new QPushButton(QStringLiteral("布局设置"), Tabs);
    button->setObjectName(QStringLiteral("btnset"));
    Tabs->setCornerWidget(button, Qt::TopRightCorner);
    QObject::connect(button, &QPushButton::clicked, Tabs, [Tabs, Panes] {
        const TUnitPanes p = Panes();
        // The pane that lies inside the page in front decides whose columns are set; a page that
        // holds none of them, like the basic data, does nothing.
        QWidget* page = Tabs->currentWidget();
        if (!page)
            return;
        if (p.Holdings && page->isAncestorOf(p.Holdings))
            ShowColumnChooser(p.Holdings->dbgrHolding, false, true);
        else if (p.EntrustView && page->isAncestorOf(p.EntrustView))
            p.EntrustView->ShowLeafColumnLayout();
        else if (p.DealView && page->isAncestorOf(p.DealView))
            p.DealView->ShowLeafColumnLayout();
    });
}

// Sorting moves the current row, which would start the queries tied to a row change. Busy
// suppresses them, and the rollback restores its earlier value even when sorting throws. The flag
// is passed by address, so it must live as long as the grid.
void SortListOnTitleClick(QTableView* Grid, TKwDataSetModel* Model, bool* Busy)
{
    SortOnTitleClick(Grid->horizontalHeader(), [Model, Busy](int logical, Qt::SortOrder order) {
        QScopedValueRollback<bool> busy(*Busy, true);
        Model->sort(logical, order);
    });
}

// An empty account leaves the ticket's account as it was. Account and unit are set before the row
// is handed over.
void TakeHoldingIntoTicket(TfrmFutureSingleEntrustLite* Ticket, TfrmStockHoldingLite* Holdings, const RStockHoldData& Row,
                           const QString& Account)
{
    // The close of the picked position on its unit: the account and unit, the contract at its
    // price, the closing side and the lots it can close.
    if (!Account.isEmpty())
        Ticket->AccountPicker->SetValue(Account);
    Ticket->UnitPicker->SetValue(QString::number(Row.l_asset_id));
    // The ticket fills the rest from the row: contract, the closing side, the lots, and locks
    // them for the next row.
    Ticket->FillFromHoldingRow(Holdings, Row);
}

// ---- dialogs ------------------------------------------------------------------------------

TfrmSearchDepositAnalysis::TfrmSearchDepositAnalysis(QWidget* owner, std::function<QDate()> Today)
    : orders::TfrmSearchFormBase(owner),
      today_(Today ? std::move(Today) : std::function<QDate()>([] { return GetSystemDateTime().date(); }))
{
    // Today comes in as a function, with the system date as fallback, so the dialog asks for the
    // date at each use and stays right when it is kept open past midnight.
    setObjectName(QStringLiteral("frmSearchDepositAnalysis"));
    SetCaption(QStringLiteral("保证金查询"));
    DetailText = QStringLiteral("设置保证金分析的详细查询条件");
    AddConditionPicker(bcFund, "bcFund", QStringLiteral("账户"), 32, 20, 203, 22);
    AddConditionPicker(bcAsset, "bcAsset", QStringLiteral("单元"), 32, 48, 203, 22);
    bcAsset->SetValueType(TValueType::vtNO);
    // Limits the accounts to those of the four futures markets; the units then follow whatever
    // accounts are chosen.
    bcFund->MarketLimit = QStringLiteral("3,4,7,9");
    bcFund->OnChange = [this](QObject*) { FollowChosenFunds(bcFund, bcAsset, QString()); };
    AddConditionDate(pnlBegin, lblBegin, dtmpBeginDate, "pnlBegin", "lblBegin", "dtmpBeginDate", QStringLiteral("起始日期:"),
                     268, 20, 203, 22);
    AddConditionDate(pnlEnd, lblEnd, dtmpEndDate, "pnlEnd", "lblEnd", "dtmpEndDate", QStringLiteral("终止日期:"), 268, 48,
                     203, 22);
    SetClientSize(507, 200);
    FormCreate();
}

void TfrmSearchDepositAnalysis::LoadConditions()
{
    // The account picker keeps the futures accounts (its market limit) and the units follow.
    LoadFundsAndUnits(bcFund, bcAsset);
    dtmpBeginDate->setDate(Today());
    dtmpEndDate->setDate(Today());
}

// Clears the choices but keeps the loaded lists, unlike LoadConditions, which fetches them.
void TfrmSearchDepositAnalysis::ResetConditions()
{
    bcFund->SetValue(QString());
    bcAsset->SetValue(QString());
    dtmpBeginDate->setDate(Today());
    dtmpEndDate->setDate(Today());
}

// A single day may be today, but a range of days must end before today, as history and the current
// day come from different queries. Yesterday to today is refused, today to today passes. The
// message is left in CheckMessage for the base form.
bool TfrmSearchDepositAnalysis::CheckConditions()
{
    const QDate b = dtmpBeginDate->date(), e = dtmpEndDate->date();
    if (b != e && e >= Today()) {
        CheckMessage = QStringLiteral("查询历史数据，结束日期不能大于等于系统当前日期，请重设查询条件");
        dtmpEndDate->setFocus();
        return false;
    }
    CheckMessage.clear();
    return true;
}

TfrmSearchFormStockHoldingAnalysis::TfrmSearchFormStockHoldingAnalysis(QWidget* owner, std::function<QDate()> Today)
    : orders::TfrmSearchFormBase(owner),
      today_(Today ? std::move(Today) : std::function<QDate()>([] { return GetSystemDateTime().date(); }))
{
    setObjectName(QStringLiteral("frmSearchFormStockHoldingAnalysis"));
    SetCaption(QStringLiteral("查询条件设置"));
    DetailText = QStringLiteral("期货持仓查询");
    AddConditionPicker(bcfnd, "bcfnd", QStringLiteral("账户"), 32, 20, 203, 22);
    bcfnd->MarketLimit = QStringLiteral("3,4,7,9");
    AddConditionPicker(bcst1, "bcst1", QStringLiteral("单元"), 32, 48, 203, 22);
    bcst1->SetValueType(TValueType::vtNO);
    bcfnd->OnChange = [this](QObject*) { FollowChosenFunds(bcfnd, bcst1, QString()); };
    AddConditionPicker(bcdctnryInvestType, "bcdctnryInvestType", QStringLiteral("投资类型"), 32, 76, 203, 22);
    bcdctnryInvestType->DictionaryNo = QStringLiteral("40351");
    // Of the dictionary's entries just these codes are offered; the market picker below is cut
    // down in the same way.
    bcdctnryInvestType->CustomValue()->SetInclude(QStringLiteral("a,b,c"));
    AddConditionPicker(bcmrkt1, "bcmrkt1", QStringLiteral("交易市场"), 32, 104, 203, 22);
    bcmrkt1->CustomValue()->SetInclude(QStringLiteral("3,4,7,9"));
    AddConditionPicker(bcftrknd1, "bcftrknd1", QStringLiteral("期货品种"), 32, 132, 203, 22);
    bcftrknd1->MarketNo = QStringLiteral("7,3,4,9");
    bcstckcd1 = new TBcStockCode(pnlContext);
    bcstckcd1->setObjectName(QStringLiteral("bcstckcd1"));
    bcstckcd1->SetCaptionCode(QStringLiteral("合约代码"));
    bcstckcd1->SetCaptionName(QStringLiteral("合约名称"));
    bcstckcd1->SetMarketLimit(QStringLiteral("3,4,7,9,Y"));
    bcstckcd1->SetSearchBtnVisible(false);
    bcstckcd1->setGeometry(268, 20, 203, 48);
    auto* typeLabel = new QLabel(QStringLiteral("证券类别"), pnlContext);
    typeLabel->setGeometry(268, 76, 56, 22);
    chkcbbStockType = new Tkwcheckcombo(pnlContext);
    chkcbbStockType->setObjectName(QStringLiteral("chkcbbStockType"));
    chkcbbStockType->SetHaveSplitChar(1);
    // Upper and lower case matter here: "R" and "v" are the codes that go into the quoted stock
    // type condition.
    chkcbbStockType->SetItems({QStringLiteral("R|股指期货"), QStringLiteral("v|商品期货")});
    chkcbbStockType->setGeometry(324, 76, 147, 22);
    AddConditionDate(pnlBegin, lblBegin, dtmpBeginDate, "pnlBegin", "lblBegin", "dtmpBeginDate", QStringLiteral("起始日期:"),
                     268, 104, 203, 22);
    AddConditionDate(pnlEnd, lblEnd, dtmpEndDate, "pnlEnd", "lblEnd", "dtmpEndDate", QStringLiteral("终止日期:"), 268, 132,
                     203, 22);
    chkShowZero = new TKwCheckBox(QStringLiteral("显示零持仓"), pnlContext);
    chkShowZero->setObjectName(QStringLiteral("chkShowZero"));
    chkShowZero->setGeometry(268, 160, 203, 20);
    // Its reset leaves zero positions out, after the base's reset has checked the box.
    connect(btnReset, &QAbstractButton::clicked, this, [this] { chkShowZero->setChecked(false); });
    SetClientSize(507, 260);
    FormCreate();
}

// In this account mode the unit choice is hidden. It is decided here and not in the constructor,
// as the mode belongs to the form's later setup.
void TfrmSearchFormStockHoldingAnalysis::InitSearchForm()
{
    bcst1->setVisible(AccountMode != 1);
}

void TfrmSearchFormStockHoldingAnalysis::LoadConditions()
{
    LoadFundsAndUnits(bcfnd, bcst1);
    bcdctnryInvestType->RefreshItems();
    bcmrkt1->RefreshItems();
    bcftrknd1->RefreshItems();
    dtmpBeginDate->setDate(Today());
    dtmpEndDate->setDate(Today());
}

// Checks the box for zero positions, after which the slot connected to the reset button unchecks
// it. That slot was connected after the base's, and Qt calls slots in the order of connection.
void TfrmSearchFormStockHoldingAnalysis::ResetConditions()
{
    bcstckcd1->Clear();
    for (TBaseControl* c : std::initializer_list<TBaseControl*>{bcfnd, bcst1, bcdctnryInvestType, bcmrkt1, bcftrknd1})
        c->SetValue(QString());
    chkcbbStockType->SetCheckedValues(QString());
    chkShowZero->setChecked(true);
    dtmpBeginDate->setDate(Today());
    dtmpEndDate->setDate(Today());
}

// Here both ends are checked: the range must not run backwards, and a range ending today or later
// must also begin today or later. Yesterday to today is refused, today to today is allowed, and so
// are two past days.
bool TfrmSearchFormStockHoldingAnalysis::CheckConditions()
{
    const QDate b = dtmpBeginDate->date(), e = dtmpEndDate->date();
    if (e < b) {
        CheckMessage = QStringLiteral("起始日期不能晚于结束日期.");
        return false;
    }
    if (e >= Today() && b < Today()) {
        CheckMessage = QStringLiteral("当天记录不能与历史记录一起查询.");
        return false;
    }
    CheckMessage.clear();
    return true;
}

// Copies the dialog's choices into plain values, so that the condition can be built and checked
// without any control.
THoldingChoice THoldingChoice::Of(const TfrmSearchFormStockHoldingAnalysis& d)
{
    THoldingChoice c;
    c.Funds = d.bcfnd->GetValue();
    c.Units = d.bcst1->isVisible() ? d.bcst1->GetValue() : QString();
    c.InvestTypes = d.bcdctnryInvestType->GetValue();
    c.StockTypes = d.chkcbbStockType->GetCheckedValues();
    c.Markets = d.bcmrkt1->GetValue();
    c.Contract = d.bcstckcd1->GetInterCode();
    c.Kinds = d.bcftrknd1->GetValue();
    c.Begin = d.dtmpBeginDate->date();
    c.End = d.dtmpEndDate->date();
    c.ShowZero = d.chkShowZero->isChecked();
    return c;
}

// Each condition is one part, joined by the character with code 1. History is an output: it is
// reset at the start, and the caller picks the query name by it, so condition and query fit
// together.
QString HoldingQueryCondition(const QString& Operator, const THoldingChoice* Choice, const QDate& Today, bool& History)
{
    QStringList parts{QStringLiteral("l_operator_no=") + QString::number(Operator.toLongLong())};
    History = false;
    // Before the search dialog was first opened: the positions of the system's day that are not
    // empty. The dialog's choices replace both of these conditions.
    if (!Choice) {
        parts << QStringLiteral("l_current_amount > 0") << QStringLiteral("l_date = sf_init_date");
        return parts.join(QChar(1));
    }
    const THoldingChoice& c = *Choice;
    // A list that is empty after filtering adds no part; an "in()" without values would be a
    // syntax error. For the quoted lists the opening and closing quotes stand in head and tail, as
    // QuotedCodes supplies just those between the items.
    const auto add = [&](const QString& head, const QString& list, const QString& tail) {
        if (!list.isEmpty())
            parts << head + list + tail;
    };
    add(QStringLiteral("l_fund_id in("), NumberKeys(c.Funds), QStringLiteral(")"));
    add(QStringLiteral("l_asset_id in("), NumberKeys(c.Units), QStringLiteral(")"));
    add(QStringLiteral("c_invest_type in('"), QuotedCodes(c.InvestTypes), QStringLiteral("') "));
    add(QStringLiteral("c_stock_type in('"), QuotedCodes(c.StockTypes), QStringLiteral("') "));
    add(QStringLiteral("c_market_no in('"), QuotedCodes(c.Markets), QStringLiteral("') "));
    add(QStringLiteral("vc_inter_code ='"), QuotedCodes(c.Contract), QStringLiteral("'"));
    // Kinds are numbers: a quoted list would match no integer column.
    add(QStringLiteral("l_kind_no in("), NumberKeys(c.Kinds), QStringLiteral(") "));
    // Past days alone carry a date condition: one day gives "l_date = 20000305", a longer range a
    // "between". When the end is today or later no date is added, and History stays false.
    if (c.Begin.isValid() && c.End.isValid() && Yyyymmdd(c.End) < Yyyymmdd(Today)) {
        History = true;
        parts << (c.Begin == c.End ? QStringLiteral("l_date = ") + QString::number(Yyyymmdd(c.Begin))
                                   : QStringLiteral("l_date between %1 and %2").arg(Yyyymmdd(c.Begin)).arg(Yyyymmdd(c.End)));
    }
    if (!c.ShowZero)
        parts << QStringLiteral("l_current_amount > 0");
    return parts.join(QChar(1));
}

// The first three parts name the tables to read from, the "THIS" ones for past days, so one query
// text serves both. The rest narrows the entries to the position picked above; a value that is
// missing leaves its condition out.
QString HoldingDetailCondition(bool History, const QString& Date, const QString& Unit, const QString& Market,
                               const QString& Kind)
{
    QStringList parts = History ? QStringList{u"THOLDINGDETAIL=THISHOLDINGDETAIL"_qs, u"TFUTURESINFO=THISFUTURESINFO"_qs,
                                              u"TSTOCKINFO=THISSTOCKINFO"_qs}
                                : QStringList{u"THOLDINGDETAIL=THOLDINGDETAIL"_qs, u"TFUTURESINFO=TFUTURESINFO"_qs,
                                              u"TSTOCKINFO=TSTOCKINFO"_qs};
    // The values come from the grid's rows as text and may carry separators or decimals:
    // "1,024.00" becomes 1024.
    const auto number = [](const QString& v) { return QString::number(qlonglong(Number(v))); };
    if (!Date.trimmed().isEmpty())
        parts << QStringLiteral("l_date=") + number(Date);
    if (!Unit.trimmed().isEmpty())
        parts << QStringLiteral("l_unit_id=") + number(Unit);
    if (!QuotedCodes(Market).isEmpty())
        parts << QStringLiteral("c_market_no in('") + QuotedCodes(Market) + QStringLiteral("') ");
    if (!Kind.trimmed().isEmpty())
        parts << QStringLiteral("l_kind_no=") + number(Kind);
    return parts.join(QChar(1));
}

TfrmParSetDepositAnalysis::TfrmParSetDepositAnalysis(QWidget* owner) : TfrmParamSetting(owner)
{
    setObjectName(QStringLiteral("frmParSetDepositAnalysis"));
    SetCaption(QStringLiteral("预警阀值设置"));
    const std::pair<const char*, const char*> edits[] = {{"累计亏损预警(%)", "en_accumulate_profit"},
                                                         {"日内亏损预警(%)", "en_today_profit"},
                                                         {"隔夜仓单比例预警(%)", "en_uncover_profit"}};
    // The rows are placed by a running offset of 28: the three edits at 10, 38 and 66, the time at
    // 94. The height of the dialog is computed from the last offset, so a further row enlarges it
    // by itself.
    int top = 10;
    for (const auto& [caption, key] : edits) {
        auto* l = new QLabel(QString::fromUtf8(caption), pnlBase);
        l->setGeometry(10, top, 130, 20);
        auto* e = new TKwEdit(pnlBase);
        e->setObjectName(QString::fromLatin1(key));
        // The help keyword equals the object name, and both are the names under which
        // TDepositWarnings::Load reads the limits; renaming a control here would cut that link.
        SetHelpKeyword(e, e->objectName());
        e->SetKind(TKwEditKind::keNumeric);
        e->SetNumericPrec(6);
        e->SetMax(1000000000);
        e->setGeometry(145, top, 120, 20);
        top += 28;
    }
    auto* l = new QLabel(QStringLiteral("隔夜仓单开始时间"), pnlBase);
    l->setGeometry(10, top, 130, 20);
    auto* t = new TKwDateTimePicker(pnlBase);
    t->setObjectName(QStringLiteral("l_uncover_starttime"));
    t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    SetHelpKeyword(t, t->objectName());
    t->setGeometry(145, top, 120, 20);
    SetClientSize(280, top + 30 + Panel2->height());
    FormCreate();
}

// Has to be the section that TDepositWarnings::Load reads, otherwise saved limits would have no
// effect on the window.
void TfrmParSetDepositAnalysis::SetSection()
{
    SetSectionName(QStringLiteral("DepositAnalysis_Warning"));
}

TFrmDepositAnalysisSetParam::TFrmDepositAnalysisSetParam(QWidget* owner) : TKwForm(owner)
{
    setObjectName(QStringLiteral("FrmDepositAnalysisSetParam"));
    SetCaption(QStringLiteral("保证金分析参数设置"));
    auto* body = new QVBoxLayout(Client());
    checkReflush = new TKwCheckBox(QStringLiteral("自动刷新"), Client());
    checkReflush->setObjectName(QStringLiteral("checkReflush"));
    body->addWidget(checkReflush);
    grpInterval = new QGroupBox(Client());
    grpInterval->setObjectName(QStringLiteral("grpInterval"));
    auto* row = new QHBoxLayout(grpInterval);
    row->addWidget(new QLabel(QStringLiteral("间隔:"), grpInterval));
    cbbInterval = new QComboBox(grpInterval);
    cbbInterval->setObjectName(QStringLiteral("cbbInterval"));
    // Seconds. The text itself is stored, and LoadValues looks it up again in this list.
    cbbInterval->addItems({u"1"_qs, u"2"_qs, u"3"_qs, u"5"_qs, u"10"_qs, u"15"_qs, u"30"_qs, u"60"_qs});
    row->addWidget(cbbInterval);
    row->addWidget(new QLabel(QStringLiteral("秒"), grpInterval));
    chkSyncRfDesposit = new TKwCheckBox(QStringLiteral("同时刷新保证金"), grpInterval);
    chkSyncRfDesposit->setObjectName(QStringLiteral("chkSyncRfDesposit"));
    row->addWidget(chkSyncRfDesposit);
    body->addWidget(grpInterval);
    auto* buttons = new QHBoxLayout;
    btnOk = new QPushButton(QStringLiteral("确定"), Client());
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("取消"), Client());
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    body->addLayout(buttons);
    // Answers the user's click only; LoadValues sets the group's state itself because setChecked
    // does not send clicked.
    connect(checkReflush, &QCheckBox::clicked, this, [this] { grpInterval->setEnabled(checkReflush->isChecked()); });
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    SetClientSize(330, 130);
    LoadValues();
}

// A stored interval that is not in the list, or none at all, shows the first entry. The section
// name has to be spelled exactly as in btnOkClick and in the window's LoadRefreshSettings.
void TFrmDepositAnalysisSetParam::LoadValues()
{
    const QString section = QStringLiteral("Deopsitanalysis");
    checkReflush->setChecked(ConfigValue(section, QStringLiteral("checkReflush")).trimmed() == QLatin1String("1"));
    chkSyncRfDesposit->setChecked(ConfigValue(section, QStringLiteral("chkSyncRfDesposit")).trimmed() == QLatin1String("1"));
    const int at = cbbInterval->findText(ConfigValue(section, QStringLiteral("cbbInterval")).trimmed());
    cbbInterval->setCurrentIndex(at < 0 ? 0 : at);
    grpInterval->setEnabled(checkReflush->isChecked());
}

// Nothing is written before the question is confirmed, and a failed write shows a message and
// keeps the dialog open. The dialog is accepted only after all three values were written, and the
// window reloads its timer on that result.
void TFrmDepositAnalysisSetParam::btnOkClick()
{
    if (QMessageBox::question(this, QStringLiteral("提示"), QStringLiteral("确定保存当前配置？")) != QMessageBox::Yes)
        return;
    try {
        TMemStoreRef<IOperconfigure> config("Operconfigure");
        if (!config.get())
            throw KwError(QStringLiteral("个人参数不可用"));
        const QString section = QStringLiteral("Deopsitanalysis");
        config->WriteValue(section, QStringLiteral("checkReflush"), BoolToFlag(checkReflush->isChecked()), nullptr);
        config->WriteValue(section, QStringLiteral("cbbInterval"), cbbInterval->currentText(), nullptr);
        config->WriteValue(section, QStringLiteral("chkSyncRfDesposit"), BoolToFlag(chkSyncRfDesposit->isChecked()),
                           nullptr);
    } catch (const std::exception& e) {
        ShowMessageBox(QStringLiteral("保存个人参数失败:") + QString::fromUtf8(e.what()), QStringLiteral("提示"));
        return;
    }
    accept();
}

// A limit never stored reads as 0, which the grid takes as switched off. The start time is
// compared with NowTime and so is read in the same form, 150000 for 15:00:00; at 0 the overnight
// ratio counts from the start of the day.
TDepositWarnings TDepositWarnings::Load()
{
    const QString section = QStringLiteral("DepositAnalysis_Warning");
    TDepositWarnings w;
    w.AccumulateProfit = Number(ConfigValue(section, QStringLiteral("en_accumulate_profit")));
    w.TodayProfit = Number(ConfigValue(section, QStringLiteral("en_today_profit")));
    w.UncoverProfit = Number(ConfigValue(section, QStringLiteral("en_uncover_profit")));
    w.UncoverStartTime = int(Number(ConfigValue(section, QStringLiteral("l_uncover_starttime"))));
    return w;
}

// ---- the window ---------------------------------------------------------------------------

Tfrmdepositanalysis::Tfrmdepositanalysis(QWidget* owner) : TKwForm(owner)
{
    // The time as one number, 9:30:05 giving 93005, to be compared directly with the stored start
    // time. Time and date are held as functions so that each use gets the present value.
    NowTime = [] {
        const QTime t = GetSystemDateTime().time();
        return t.hour() * 10000 + t.minute() * 100 + t.second();
    };
    Today = [] { return GetSystemDateTime().date(); };
    QString op;
    GetOperatorNo(op);
    Condition = QStringLiteral("L_OPERATOR_NO=") + op;
    Warnings = TDepositWarnings::Load();
    // Owned jointly with the worker, so neither side has to wait for the other when it ends. The
    // Window pointer in it owns nothing and is set to null by the destructor.
    Shared = std::make_shared<TDepositShared>();
    Shared->Window = this;
    Caches = TFtrQueryCaches::FromMemStore();
    setupUi();
}

Tfrmdepositanalysis::~Tfrmdepositanalysis()
{
    // The worker keeps the shared state; from here on it touches nothing of the window.
    {
        // The worker posts its event under this same lock, so after this block it either has
        // posted already or finds no window. Events still queued for the window are removed by Qt
        // when the object goes.
        std::lock_guard<std::mutex> lock(Shared->Lock);
        Shared->Stop = true;
        Shared->Window = nullptr;
    }
    Shared->Wake.notify_all();
    // An exception leaving a destructor would end the program, so a layout that cannot be stored
    // is only logged.
    try {
        SaveGridLayout(DBGridEh1, QStringLiteral("future"), QStringLiteral("Tfrmdepositanalysis_DBGridEh1"));
        SaveGridLayout(dbgrdhHolding, QStringLiteral("future"), QStringLiteral("Tfrmdepositanalysis_dbgrdhHolding"));
        SaveGridLayout(dbgrdhHoldingdetail, QStringLiteral("future"),
                       QStringLiteral("Tfrmdepositanalysis_dbgrdhHoldingdetail"));
    } catch (const std::exception& e) {
        WriteDebugLog(QString::fromUtf8(e.what()));
    }
    // The boxes get their stored states at the first show; writing those of a window that was
    // never shown would replace the operator's choice with unchecked boxes.
    if (shown_)
        WriteChecks();
    tmr1->stop();
}

// Builds what needs no data. The holdings, ticket, closing orders and quote panel follow at the
// first show, so their pointers must be tested in code that can run before that.
void Tfrmdepositanalysis::setupUi()
{
    setObjectName(QStringLiteral("frmdepositanalysis"));
    SetCaption(QStringLiteral("期货持仓分析"));
    resize(1200, 760);
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    pgcMain = new QTabWidget(Client());
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    outer->addWidget(pgcMain);

    auto* tsAnalysis = new QWidget(pgcMain);
    tsAnalysis->setObjectName(QStringLiteral("tsAnalysis"));
    pgcMain->addTab(tsAnalysis, QStringLiteral("保证金分析"));
    auto* col = new QVBoxLayout(tsAnalysis);
    col->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QHBoxLayout;
    const auto button = [&](QPushButton*& b, const char* name, const char* text) {
        b = new QPushButton(QString::fromUtf8(text), tsAnalysis);
        b->setObjectName(QString::fromLatin1(name));
        bar->addWidget(b);
    };
    button(KwBitBtn1, "KwBitBtn1", "查询");
    button(btnReflush, "btnReflush", "高级查询");
    button(KwBitBtn2, "KwBitBtn2", "预警设置");
    button(btnSetParam, "btnSetParam", "参数定制");
    button(btnPrint, "btnPrint", "打印");
    button(btnExport, "btnExport", "导出");
    button(btnSelectFiled, "btnSelectFiled", "字段选择");
    // All five boxes lead to the same filter. The clicked signal does not fire when ReadChecks
    // sets them, so the filter is then applied once by the caller and not five times.
    const auto check = [&](TKwCheckBox*& c, const char* name, const char* text) {
        c = new TKwCheckBox(QString::fromUtf8(text), tsAnalysis);
        c->setObjectName(QString::fromLatin1(name));
        bar->addWidget(c);
        connect(c, &QCheckBox::clicked, this, [this] { ApplyFilter(); });
    };
    check(chkNormal, "chkNormal", "正常");
    check(chkWarning, "chkWarning", "触警");
    check(chkStop, "chkStop", "止损");
    check(chkHolding1, "chkHolding1", "有持仓");
    check(chkHolding0, "chkHolding0", "零持仓");
    bar->addStretch();
    col->addLayout(bar);

    auto* split = new QSplitter(Qt::Vertical, tsAnalysis);
    split->setObjectName(QStringLiteral("splitter"));
    split->setChildrenCollapsible(false);
    splitter = split;
    col->addWidget(split, 1);
    auto* top = new QWidget(split);
    auto* topCol = new QVBoxLayout(top);
    topCol->setContentsMargins(0, 0, 0, 0);
    qryDepositAnalysis = new TKWQuery(this);
    qryDepositAnalysis->setObjectName(QStringLiteral("qryDepositAnalysis"));
    // Model and query first, then the columns, and the connections to the selection further down,
    // because setting a model on a view gives it a new selection model.
    dsDepositAnalysis = MakeDepositModel(qryDepositAnalysis, this);
    DBGridEh1 = new QTableView(top);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    InstallColumns(DBGridEh1, dsDepositAnalysis, kColumns);
    KeepColumnsFitted(DBGridEh1);
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEh1->verticalHeader()->hide();
    topCol->addWidget(DBGridEh1, 1);
    lblFooter = new QLabel(top);
    lblFooter->setObjectName(QStringLiteral("lblFooter"));
    topCol->addWidget(lblFooter);

    pgcBottom = new QTabWidget(split);
    pgcBottom->setObjectName(QStringLiteral("pgcBottom"));
    pgcBottom->setMinimumHeight(305);
    tsBase = new QWidget(pgcBottom);
    tsHolding = new QWidget(pgcBottom);
    tsEntrust = new QWidget(pgcBottom);
    tsDeal = new QWidget(pgcBottom);
    pgcBottom->addTab(tsBase, QStringLiteral("基本属性"));
    pgcBottom->addTab(tsHolding, QStringLiteral("持仓明细"));
    pgcBottom->addTab(tsEntrust, QStringLiteral("平仓委托"));
    pgcBottom->addTab(tsDeal, QStringLiteral("平仓成交"));
    // The layouts are needed later: EmbedUnitPanes adds to the layout of the holdings tab without
    // testing it.
    for (QWidget* w : {tsBase, tsHolding, tsEntrust, tsDeal})
        new QHBoxLayout(w);
    AddUnitPanesLayoutButton(pgcBottom, [this] { return TUnitPanes{Holdings, Ticket, EntrustView, DealView}; });
    // "基本属性": the current unit's first 25 fields as captioned values, filled at the first load.
    tsBase->setObjectName(QStringLiteral("tsBase"));
    tsHolding->setObjectName(QStringLiteral("tsHolding"));
    // The buttons on the splitter hide and show the part under the list.
    split->setHandleWidth(24);
    {
        // Handle 1 is the one between the first and second part; Qt keeps handle 0 hidden. It
        // exists only after both parts were added.
        auto* row = new QHBoxLayout(split->handle(1));
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch();
        const auto tool = [&](QToolButton*& b, const char* name, const char* text) {
            b = new QToolButton(split->handle(1));
            b->setObjectName(QString::fromLatin1(name));
            b->setText(QString::fromUtf8(text));
            b->setAutoRaise(true);
            // Otherwise the buttons would inherit the resize cursor of the handle they sit on.
            b->setCursor(Qt::ArrowCursor);
            row->addWidget(b);
        };
        tool(btnCloseMenu, "btnCloseMenu", "关闭菜单栏");
        tool(btnOpenMenu, "btnOpenMenu", "展开菜单栏");
        row->addStretch();
        connect(btnCloseMenu, &QToolButton::clicked, this, [this] { SetBottomShown(false); });
        connect(btnOpenMenu, &QToolButton::clicked, this, [this] { SetBottomShown(true); });
    }
    // Starts closed, as the panes do not exist yet; the first show opens it.
    SetBottomShown(false);

    // Print, export and the column chooser of the list.
    Printer = new TGridPrinter(this);
    Printer->DBGridEh = DBGridEh1;
    Printer->Landscape = true;
    Printer->MarginsCm = 0.2;
    Printer->PageFooterCenterText = QStringLiteral("第&[Page]页/共&[Pages]页");
    Printer->PageFooterRightText = QStringLiteral("打印时间:&[LongDate] &[Time]");
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnExport, &QPushButton::clicked, this, [this] { btnExportClick(); });
    connect(btnSelectFiled, &QPushButton::clicked, this, [this] { btnSelectFiledClick(); });

    // "持仓查询".
    tsHoldingQuery = new QWidget(pgcMain);
    tsHoldingQuery->setObjectName(QStringLiteral("tsHoldingQuery"));
    pgcMain->addTab(tsHoldingQuery, QStringLiteral("持仓查询"));
    {
        auto* hcol = new QVBoxLayout(tsHoldingQuery);
        hcol->setContentsMargins(2, 2, 2, 2);
        auto* hbar = new QHBoxLayout;
        const auto hbutton = [&](QPushButton*& b, const char* name, const char* text) {
            b = new QPushButton(QString::fromUtf8(text), tsHoldingQuery);
            b->setObjectName(QString::fromLatin1(name));
            hbar->addWidget(b);
        };
        hbutton(kwbtbtnRefresh, "kwbtbtnRefresh", "查询");
        hbutton(kwbtbtnQuery, "kwbtbtnQuery", "高级查询");
        hbutton(kwbtbtn1, "kwbtbtn1", "打印");
        hbutton(kwbtbtn2, "kwbtbtn2", "导出");
        hbutton(kwbtbtnSelect, "kwbtbtnSelect", "字段选择");
        hbar->addStretch();
        hcol->addLayout(hbar);
        auto* hsplit = new QSplitter(Qt::Vertical, tsHoldingQuery);
        hsplit->setObjectName(QStringLiteral("splHoldingQuery"));
        hcol->addWidget(hsplit, 1);
        QryFutureUnitStock = new TKWQuery(this);
        QryFutureUnitStock->setObjectName(QStringLiteral("QryFutureUnitStock"));
        // Both models refer to the window's caches and not to a copy, so the caches must be kept
        // in the window.
        dsFutureUnitStock = MakeHoldingQueryModel(QryFutureUnitStock, this, Caches, false);
        QryHoldingdetail = new TKWQuery(this);
        QryHoldingdetail->setObjectName(QStringLiteral("QryHoldingdetail"));
        // Gives the market name of the holding picked above, which the entries do not carry
        // themselves. With no open query or no valid row it is empty, and the side is then shown
        // as the dictionary has it.
        dsHoldingdetail = MakeHoldingQueryModel(QryHoldingdetail, this, Caches, true, [this] {
            TKwField* f = QryFutureUnitStock->Active() ? QryFutureUnitStock->FindField(QStringLiteral("VC_MARKET_NAME"))
                                                       : nullptr;
            const int row = dbgrdhHolding->currentIndex().row();
            return f && row >= 0 && row < QryFutureUnitStock->RecordCount()
                       ? QryFutureUnitStock->TextAt(row, f->Index()).trimmed()
                       : QString();
        });
        const auto grid = [&](QTableView*& g, const char* name, TDataGridModel* model,
                              std::span<const TDataGridColumn> columns) {
            g = new QTableView(hsplit);
            g->setObjectName(QString::fromLatin1(name));
            InstallColumns(g, model, columns);
            g->setSelectionBehavior(QAbstractItemView::SelectRows);
            g->setSelectionMode(QAbstractItemView::SingleSelection);
            g->setEditTriggers(QAbstractItemView::NoEditTriggers);
            g->verticalHeader()->hide();
            hsplit->addWidget(g);
        };
        grid(dbgrdhHolding, "dbgrdhHolding", dsFutureUnitStock, kHoldingColumns);
        grid(dbgrdhHoldingdetail, "dbgrdhHoldingdetail", dsHoldingdetail, kDetailColumns);
        dbgrdhHolding->resize(dbgrdhHolding->width(), 400);
        hsplit->setSizes({400, 200});
        SortListOnTitleClick(dbgrdhHolding, dsFutureUnitStock, &HoldingBusy);
        // Row changes made by the code, during a load or a sort, are kept out by HoldingBusy. For
        // the user's own change the query is moved along first; its record numbers start at 1, the
        // rows of the model at 0.
        connect(dbgrdhHolding->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& i) {
                    if (HoldingBusy || !i.isValid())
                        return;
                    QryFutureUnitStock->SetRecNo(i.row() + 1);
                    QueryHoldingDetail();
                });
        HoldingPrinter = new TGridPrinter(this);
        HoldingPrinter->DBGridEh = dbgrdhHolding;
        HoldingPrinter->MarginsCm = 0.2;
        connect(kwbtbtnRefresh, &QPushButton::clicked, this, [this] { QueryHoldings(); });
        connect(kwbtbtnQuery, &QPushButton::clicked, this, [this] { kwbtbtnQueryClick(); });
        connect(kwbtbtn1, &QPushButton::clicked, this, [this] { kwbtbtn1Click(); });
        connect(kwbtbtn2, &QPushButton::clicked, this, [this] { orders::ExportGridByChoice(dbgrdhHolding, this); });
        connect(kwbtbtnSelect, &QPushButton::clicked, this, [this] { ShowColumnChooser(dbgrdhHolding, true, false); });
    }
    SortListOnTitleClick(DBGridEh1, dsDepositAnalysis, &Busy);
    // While another tab is in front the holdings are not filtered, to spare the work, so they have
    // to catch up when their tab comes forward.
    connect(pgcBottom, &QTabWidget::currentChanged, this, [this] {
        if (pgcBottom->currentWidget() == tsHolding)
            FollowCurrentUnit();
    });

    // Only created here; LoadRefreshSettings decides whether and how fast it runs. Past days do
    // not change, so in history mode a tick does nothing.
    tmr1 = new QTimer(this);
    tmr1->setObjectName(QStringLiteral("tmr1"));
    connect(tmr1, &QTimer::timeout, this, [this] {
        if (!History)
            QueryAnalysis();
    });
    connect(KwBitBtn1, &QPushButton::clicked, this, [this] { KwBitBtn1Click(); });
    connect(btnReflush, &QPushButton::clicked, this, [this] { btnReflushClick(); });
    connect(KwBitBtn2, &QPushButton::clicked, this, [this] { KwBitBtn2Click(); });
    connect(btnSetParam, &QPushButton::clicked, this, [this] { btnSetParamClick(); });
    // Busy marks row changes caused by loading, filtering or sorting; without that test each
    // refresh would run the follow-up of a row change for every step.
    connect(DBGridEh1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        if (Busy || !i.isValid())
            return;
        qryDepositAnalysis->SetRecNo(i.row() + 1);
        FollowCurrentUnit();
    });
}

// The heavy setup runs at the first show alone; later shows, such as after minimising, return at
// once.
void Tfrmdepositanalysis::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    if (shown_)
        return;
    shown_ = true;
    // A layout that cannot be restored is logged, and the window opens with the built-in columns.
    try {
        RestoreGridLayout(DBGridEh1, QStringLiteral("future"), QStringLiteral("Tfrmdepositanalysis_DBGridEh1"));
        RestoreGridLayout(dbgrdhHolding, QStringLiteral("future"), QStringLiteral("Tfrmdepositanalysis_dbgrdhHolding"));
        RestoreGridLayout(dbgrdhHoldingdetail, QStringLiteral("future"),
                          QStringLiteral("Tfrmdepositanalysis_dbgrdhHoldingdetail"));
        // a kept layout never cuts a title or a figure
        WidenColumnsToFit(DBGridEh1);
    } catch (const std::exception& ex) {
        WriteDebugLog(QString::fromUtf8(ex.what()));
    }
    SetBottomShown(true);
    // Read before the first query, as QueryAnalysis shows or hides the ratio column by it.
    ShowMaxRatio = GetSysParameterText(70022, QStringLiteral("0")).trimmed() != QLatin1String("0");
    const TUnitPanes panes = EmbedUnitPanes(tsHolding, tsEntrust, tsDeal, 300, 300);
    Holdings = panes.Holdings;
    Ticket = panes.Ticket;
    EntrustView = panes.EntrustView;
    DealView = panes.DealView;
    // From here a pick in the holdings reaches TakeHolding, which adds the account of the analysis
    // row.
    Holdings->OnRowChosen = [this](const RStockHoldData& row) { TakeHolding(row); };
    // The arrows on the splitter between the holdings and the ticket.
    if (auto* inner = tsHolding->findChild<QSplitter*>(QStringLiteral("splHolding"))) {
        // The ticket's contract in the compact quote panel beside it.
        Trend = new TfrmFutureTrendForm(inner);
        Trend->setObjectName(QStringLiteral("frmFutureTrendForm"));
        Trend->SetLiteMode(true);
        Trend->setWindowFlags(Qt::Widget);
        inner->addWidget(Trend);
        Trend->show();
        // The quote panel is the third part, index 2; with factor 0 it keeps its width as the
        // ticket does, and the holdings take the rest.
        inner->setStretchFactor(2, 0);
        Ticket->SetTrendForm(Trend);
        Holdings->SetTrendForm(Trend);
        // The splitter may have no real width yet, so at least 1200 is assumed. The ticket gets
        // 300, the quote panel kTrendWidth and the holdings what remains after two handles.
        const int width = std::max(inner->width(), 1200);
        inner->setSizes({width - 2 * inner->handleWidth() - 300 - kTrendWidth, 300, kTrendWidth});
        inner->setHandleWidth(14);
        auto* arrows = new QVBoxLayout(inner->handle(1));
        arrows->setContentsMargins(0, 0, 0, 0);
        arrows->addStretch();
        const auto arrow = [&](QToolButton*& b, const char* name, Qt::ArrowType type, bool shown) {
            b = new QToolButton(inner->handle(1));
            b->setObjectName(QString::fromLatin1(name));
            b->setArrowType(type);
            b->setAutoRaise(true);
            b->setFixedSize(12, 24);
            b->setCursor(Qt::ArrowCursor);
            arrows->addWidget(b);
            connect(b, &QToolButton::clicked, this, [this, shown] { SetTicketShown(shown); });
        };
        arrow(btnHideTicket, "btnHideTicket", Qt::RightArrow, false);
        arrow(btnShowTicket, "btnShowTicket", Qt::LeftArrow, true);
        arrows->addStretch();
        // Just one of the two arrows is shown at a time: the ticket is open, so there is nothing
        // to bring back.
        btnShowTicket->hide();
    }

    // The order counts. The query fills the list of units the worker will ask for; then the stored
    // boxes are read and applied; then the refresh settings go into the shared state. The worker
    // starts last and finds units and settings ready in its first round.
    QueryAnalysis();
    ReadChecks();
    ApplyFilter();
    LoadRefreshSettings();
    StartWorker();
    // Without a unit level the two unit columns are also kept out of the column chooser and of the
    // print.
    const bool units = UnitLevelShown();
    for (const char* field : {"L_ASSET_ID", "VC_ASSET_NAME"}) {
        TDBGridEhFeatures::Of(dbgrdhHolding)->SetSelectVisible(QString::fromLatin1(field), units);
        TDBGridEhFeatures::Of(dbgrdhHolding)->SetPrintVisible(QString::fromLatin1(field), units);
    }
    QueryHoldings();
}

void Tfrmdepositanalysis::SetBottomShown(bool Shown)
{
    pgcBottom->setVisible(Shown);
    btnCloseMenu->setVisible(Shown);
    btnOpenMenu->setVisible(!Shown);
    if (Shown) {
        // Before the first layout the height is too small to divide, so at least 640 is taken:
        // with a handle of 24 that leaves 640 - 24 - 335 = 281 for the list. The list keeps 100 in
        // any case.
        const int h = std::max(splitter->height(), 640);
        splitter->setSizes({std::max(100, h - splitter->handleWidth() - 335), 335});
    }
}

// Does nothing before the panes exist. The width is remembered on the splitter itself as a
// property, because a hidden part loses its size.
void Tfrmdepositanalysis::SetTicketShown(bool Shown)
{
    auto* inner = tsHolding->findChild<QSplitter*>(QStringLiteral("splHolding"));
    if (!inner || !Ticket)
        return;
    static constexpr const char* kWidth = "ticketWidth";
    if (!Shown) {
        inner->setProperty(kWidth, Ticket->width());
        Ticket->hide();
    } else {
        Ticket->show();
        // Without a remembered width the property reads as 0 and the ticket's minimum is used.
        const int width = std::max(inner->property(kWidth).toInt(), Ticket->minimumWidth());
        const int trend = Trend ? Trend->width() : 0;
        // The holdings get the rest: 1200 wide with three parts, handles of 14, a ticket of 300
        // and a quote panel of 230 leave 1200 - 28 - 300 - 230 = 642. At least 1 is kept, so that
        // no negative size is passed.
        QList<int> sizes{std::max(1, inner->width() - (inner->count() - 1) * inner->handleWidth() - width - trend), width};
        if (inner->count() > 2)
            sizes << trend;
        inner->setSizes(sizes);
    }
    btnHideTicket->setVisible(Shown);
    btnShowTicket->setVisible(!Shown);
}

// HoldingBusy is held during the load so that the moving current row does not query entries for
// rows that are about to change. The place in the list is kept by row number, not by position key,
// so after a change of rows another holding may become current.
void Tfrmdepositanalysis::QueryHoldings()
{
    HoldingBusy = true;
    QString op;
    GetOperatorNo(op);
    const int row = std::max(0, dbgrdhHolding->currentIndex().row());
    bool history = false;
    std::optional<THoldingChoice> choice;
    // Once the search dialog exists, its present values apply to the plain query button too;
    // before that the default condition is used.
    if (HoldingSearch)
        choice = THoldingChoice::Of(*HoldingSearch);
    const QString condition = HoldingQueryCondition(op, choice ? &*choice : nullptr, Today(), history);
    try {
        QryFutureUnitStock->Close();
        // Name, history switch and condition are set together from the same flag, while the query
        // is closed.
        QryFutureUnitStock->SetQueryName(history ? QStringLiteral("HisFutureUnitStock") : QStringLiteral("FutureUnitStock"));
        QryFutureUnitStock->SetQueryHis(history);
        QryFutureUnitStock->SetQueryCondition(condition);
        QryFutureUnitStock->Open();
        LayHoldingColumns(dbgrdhHolding, QryFutureUnitStock, kHoldingColumns);
        // Hidden again after each load and not just once, as the column is found by its index in
        // the rows just opened.
        if (!UnitLevelShown())
            for (const char* field : {"L_ASSET_ID", "VC_ASSET_NAME"})
                if (TKwField* f = QryFutureUnitStock->FindField(QString::fromLatin1(field)))
                    dbgrdhHolding->setColumnHidden(f->Index(), true);
    } catch (const std::exception& e) {
        WriteDebugLog(QString::fromUtf8(e.what()));
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
    // Closed even after a failed load, so that no entries of an earlier position stay under the
    // new list.
    QryHoldingdetail->Close();
    const int rows = QryFutureUnitStock->Active() ? QryFutureUnitStock->RecordCount() : 0;
    if (rows > 0) {
        // A shorter list takes its last row: row 7 with 5 rows left becomes row 4, which is record
        // 5.
        dbgrdhHolding->setCurrentIndex(dsFutureUnitStock->index(std::min(row, rows - 1), 0));
        QryFutureUnitStock->SetRecNo(std::min(row, rows - 1) + 1);
        if (!dbgrdhHolding->selectionModel()->hasSelection())
            dbgrdhHolding->selectRow(std::min(row, rows - 1));
    }
    // Has to be cleared before the entries are queried, since QueryHoldingDetail returns at once
    // while it is set.
    HoldingBusy = false;
    // The current position's opening fills under it from the start.
    if (rows > 0)
        QueryHoldingDetail();
    if (pgcMain->currentWidget() == tsHoldingQuery)
        dbgrdhHolding->setFocus();
}

void Tfrmdepositanalysis::QueryHoldingDetail()
{
    TKWQuery* q = QryFutureUnitStock;
    if (HoldingBusy || !q->Active() || q->RecordCount() == 0)
        return;
    // A grid without a current row reports -1, which is taken as the first row.
    const int row = std::clamp(dbgrdhHolding->currentIndex().row(), 0, q->RecordCount() - 1);
    // A column the query did not return gives empty text, and HoldingDetailCondition then leaves
    // that condition out.
    const auto text = [&](const char* field) {
        TKwField* f = q->FindField(QString::fromLatin1(field));
        return f ? q->TextAt(row, f->Index()).trimmed() : QString();
    };
    // The same test on the end date as in HoldingQueryCondition, so the entries come from the
    // tables that match the holdings above.
    const bool history = HoldingSearch && HoldingSearch->dtmpEndDate->date() < Today();
    try {
        QryHoldingdetail->Close();
        QryHoldingdetail->SetQueryName(QStringLiteral("FutureHoldingDetail"));
        // The history twins through the history gate, today's through the day's.
        QryHoldingdetail->SetQueryHis(history);
        QryHoldingdetail->SetQueryCondition(
            HoldingDetailCondition(history, text("L_DATE"), text("L_UNIT_ID"), text("C_MARKET_NO"), text("L_KIND_NO")));
        QryHoldingdetail->Open();
        LayHoldingColumns(dbgrdhHoldingdetail, QryHoldingdetail, kDetailColumns);
        QryHoldingdetail->First();
    } catch (const std::exception& e) {
        WriteDebugLog(QString::fromUtf8(e.what()));
    }
}

void Tfrmdepositanalysis::kwbtbtn1Click()
{
    QString op;
    GetOperatorNo(op);
    // The print carries the operator's name; without a lookup it stays empty. Clearing the
    // selection below leaves the current row as it is, so the entries shown still belong to it.
    HoldingPrinter->SetPrintedBy(Caches.OperatorName ? Caches.OperatorName(op.toInt()) : QString());
    dbgrdhHolding->clearSelection();
    HoldingPrinter->Preview(this);
}

void Tfrmdepositanalysis::kwbtbtnQueryClick()
{
    // Made once and kept, so the operator finds the last choices again. Its existence also tells
    // QueryHoldings to use them.
    if (!HoldingSearch)
        HoldingSearch = new TfrmSearchFormStockHoldingAnalysis(this, Today);
    if (HoldingSearch->exec() == QDialog::Accepted)
        QueryHoldings();
}

// The account comes from the current analysis row, since the picked holding supplies the unit.
// Without a valid row it stays empty, and the ticket keeps the account it has.
void Tfrmdepositanalysis::TakeHolding(const RStockHoldData& Row)
{
    // The close of the picked position on the unit of the analysis row.
    TKWQuery* q = qryDepositAnalysis;
    TKwField* fund = q->FindField(QStringLiteral("L_FUND_ID"));
    const int row = DBGridEh1->currentIndex().row();
    QString account;
    if (fund && q->Active() && row >= 0 && row < q->RecordCount())
        account = QString::number(int(Number(q->TextAt(row, fund->Index()))));
    TakeHoldingIntoTicket(Ticket, Holdings, Row, account);
}

void Tfrmdepositanalysis::StartWorker()
{
    // The thread function takes a bare pointer, so a shared pointer is put on the heap for it.
    // Exactly one side deletes it: the worker once it runs, or this method when the start failed,
    // whether by exception or by a result below 1.
    auto* holder = new std::shared_ptr<TDepositShared>(Shared);
    int rc = 0;
    try {
        rc = ExecuteInThread(&RunDepositWorker, holder, QStringLiteral("DepositAnalysis"));
    } catch (const std::exception&) {
        rc = 0;
    }
    if (rc < 1)
        delete holder;
}

// The order by group and yield is what YieldRatioCap walks along, and the rank within the group
// marks its first tier with 1. The company number goes through an integer, so only digits and a
// sign reach the statement.
std::vector<TYieldTier> LoadYieldTiers()
{
    std::vector<TYieldTier> tiers;
    QString company;
    GetCompanyNo(company);
    TKWQuery q;
    q.SetSQL({QStringLiteral("SELECT b.l_group_no,b.en_min_yield_ratio,b.en_max_prop,rank()over(partition by b.l_group_no "
                             "order by b.en_min_yield_ratio) L_Index FROM tyieldratiogroup a, tyieldratiomodel b where "
                             "a.l_group_no = b.l_group_no and a.l_company_no =") +
              QString::number(company.toInt()) + QStringLiteral(" order by b.l_group_no, b.en_min_yield_ratio")});
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        TYieldTier t;
        t.Group = q.FieldByName(QStringLiteral("l_group_no")).AsString().trimmed();
        t.MinYield = q.FieldByName(QStringLiteral("en_min_yield_ratio")).AsFloat();
        t.MaxProp = q.FieldByName(QStringLiteral("en_max_prop")).AsFloat();
        t.Index = int(q.FieldByName(QStringLiteral("L_Index")).AsInteger());
        tiers.push_back(t);
    }
    return tiers;
}

void Tfrmdepositanalysis::LoadTiers()
{
    Tiers = LoadYieldTiers();
}

// Loads the rows and rebuilds what hangs on them. Runs in the window's thread, from the timer,
// after the worker's kind 1 event, after new warning limits and at the first show. The current row
// is kept by its number.
void Tfrmdepositanalysis::QueryAnalysis()
{
    Busy = true;
    const int row = std::max(0, DBGridEh1->currentIndex().row());
    try {
        qryDepositAnalysis->Close();
        // The filter goes off for the load and the computation and on again afterwards: it tests
        // the status, which Recompute writes first.
        qryDepositAnalysis->SetFiltered(false);
        qryDepositAnalysis->SetQueryName(History ? QStringLiteral("DepositAnalysisHisNew")
                                                 : QStringLiteral("DepositAnalysis"));
        qryDepositAnalysis->SetQueryHis(History);
        qryDepositAnalysis->SetQueryCondition(Condition);
        qryDepositAnalysis->Open();
        // The tiers have a try block of their own: when they cannot be read, those of the last
        // load stay and the rows are still computed.
        try {
            LoadTiers();
        } catch (const std::exception& e) {
            WriteDebugLog(QString::fromUtf8(e.what()));
        }
        Recompute(false);
        qryDepositAnalysis->SetFiltered(true);
        // the table titles and shows its columns; the largest ratio only where the operator asks
        ShowColumn(DBGridEh1, QStringLiteral("EN_MAX_RATIO"), ShowMaxRatio);
        if (TKwField* f = qryDepositAnalysis->FindField(QStringLiteral("EN_MAX_RATIO"))) {
            TDBGridEhFeatures::Of(DBGridEh1)->SetPrintVisible(f->FieldName(), ShowMaxRatio);
            TDBGridEhFeatures::Of(DBGridEh1)->SetSelectVisible(f->FieldName(), ShowMaxRatio);
        }
        WidenColumnsToFit(DBGridEh1);
        // Built at the first load that gets this far, because it takes its fields from the open
        // query, and kept for later loads.
        if (!BaseInfo) {
            // The shown fields among the first 25, six rows of label and value.
            BaseInfo = new risk::TControlGroupList(this);
            BaseInfo->EditLeft = 120;
            BaseInfo->EditWith = 120;
            BaseInfo->ColumnBetween = 10;
            BaseInfo->RowBetween = 8;
            BaseInfo->RowCount = 6;
            BaseInfo->BuildFromDataSource(dsDepositAnalysis, tsBase, 25, false);
            // The group's name holds the column number here, so a field hidden in the grid is left
            // out of the panel too; arranging afterwards closes the gaps.
            for (risk::TControlGroup* g : BaseInfo->Groups())
                g->SetVisible(!DBGridEh1->isColumnHidden(g->GroupName.toInt()));
            BaseInfo->Arrange();
        }
    } catch (const std::exception& e) {
        WriteDebugLog(QString::fromUtf8(e.what()));
    }
    // Counted after the filter is back on, so the footer gives the rows shown. A failed load
    // leaves the query closed and counts 0.
    const int rows = qryDepositAnalysis->Active() ? qryDepositAnalysis->RecordCount() : 0;
    if (rows > 0)
        DBGridEh1->setCurrentIndex(dsDepositAnalysis->index(std::min(row, rows - 1), 0));
    lblFooter->setText(QStringLiteral("合计(共%1条)").arg(rows));
    Busy = false;
    FollowCurrentUnit();
}

// Writes the computed columns into the rows: with MarginsOnly just the worker's balances and the
// risk ratio, otherwise the profits, cap, overnight ratio and status as well. Callers set Busy
// around it.
void Tfrmdepositanalysis::Recompute(bool MarginsOnly)
{
    TKWQuery* q = qryDepositAnalysis;
    if (!q->Active())
        return;
    // Field positions are looked up once instead of for every row; -1 marks a field the query did
    // not return, which is read as 0 below.
    const auto ix = [q](const char* name) {
        TKwField* f = q->FindField(QString::fromLatin1(name));
        return f ? f->Index() : -1;
    };
    const int asset = ix("L_ASSET_ID"), useable = ix("EN_FUTURE_USEABLE"), margin = ix("EN_ZYBZJ"),
              risk = ix("EN_RISK_RATIO"), equity = ix("EN_ZHQY"), beginAsset = ix("EN_BEGIN_ASSET"),
              accSz = ix("EN_ACCUMULATE_PROFITSZ"), acc = ix("en_accumulate_profit"), maxRatio = ix("EN_MAX_RATIO"),
              group = ix("L_YIDEL_GROUP"), today = ix("en_today_profit"), beginCash = ix("en_begin_cash"),
              uncover = ix("en_uncover_profit"), status = ix("C_ASSET_STATUS"), warn = ix("EN_WARNING_VALUE"),
              stop = ix("EN_STOP_VALUE");
    // Without unit and equity none of the figures can be worked out, so the rows stay as queried.
    if (asset < 0 || equity < 0)
        return;
    QHash<int, QString> balances;
    {
        // Copied under the lock, so the worker is held up briefly and not during the whole pass
        // over the rows.
        std::lock_guard<std::mutex> lock(Shared->Lock);
        balances = Shared->Balances;
    }
    const int now = NowTime();
    QStringList assets;
    // Rows hidden by the filter must be computed too, as a new status may bring them into view,
    // and their units belong on the worker's list. The earlier state is restored at the end.
    const bool wasFiltered = q->Filtered();
    q->SetFiltered(false);
    q->ModifyRows([&](int r, TKwRowTexts& t) {
        const auto num = [&](int field) { return field < 0 ? 0.0 : Number(q->TextAt(r, field)); };
        const int unit = int(num(asset));
        assets << QString::number(unit);
        const double e = num(equity);
        double held = num(margin);
        if (!History) {
            // The text "1000.5|200" gives 1000.5 available and 200 held. A unit the service has
            // not answered yet has no entry and gets 0 for both. History rows keep the margin they
            // were queried with.
            const QStringList pieces = balances.value(unit).split(QLatin1Char('|'));
            const double use = pieces.size() > 0 ? Number(pieces.value(0)) : 0;
            held = pieces.size() > 1 ? Number(pieces.value(1)) : 0;
            t.Set(useable, use);
            t.Set(margin, held);
            // The risk ratio in percent: a margin of 200 on an equity of 1000 gives 20.
            t.Set(risk, DepositDivide(held * 100, e));
        }
        // A margins-only pass ends here; the columns below keep what the last full pass wrote.
        if (MarginsOnly)
            return;
        // Measured from the opening asset: an equity of 110 on an opening 100 is 10 and 10
        // percent. An opening value of 0 gives 0 percent through DepositDivide.
        const double accumulated = e - num(beginAsset);
        const double accPct = DepositDivide(accumulated, num(beginAsset)) * 100;
        t.Set(accSz, accumulated);
        t.Set(acc, accPct);
        // The cap applies to current rows that have both a yield group and a ratio; an empty ratio
        // stays empty, so the grid can show it as a slash.
        if (!History && group >= 0 && maxRatio >= 0 && !q->TextAt(r, group).trimmed().isEmpty() &&
            !q->TextAt(r, maxRatio).trimmed().isEmpty())
            t.Set(maxRatio, YieldRatioCap(Tiers, q->TextAt(r, group).trimmed(), accPct, num(maxRatio)));
        t.Set(today, DepositDivide(e - num(beginCash), num(beginCash)) * 100);
        // Zero until the configured time, so no overnight warning appears earlier in the day.
        // After it, a margin of 300 on an equity of 1000 gives 30.
        t.Set(uncover, now < Warnings.UncoverStartTime ? 0.0 : DepositDivide(held, e) * 100);
        t.Set(status, DepositAssetStatus(e, num(warn), num(stop)));
    });
    q->SetFiltered(wasFiltered);
    // The list of units is replaced by a full pass alone, since the margin refresh does not change
    // the rows. It includes the units of filtered rows, and the worker uses it from its next
    // round.
    if (!MarginsOnly) {
        std::lock_guard<std::mutex> lock(Shared->Lock);
        Shared->Assets = assets;
    }
}

// The filter is off while its text changes, so the rows are tested once, against the new text.
// Busy keeps the row changes this causes from being followed one by one; the follow-up comes once
// at the end.
void Tfrmdepositanalysis::ApplyFilter()
{
    Busy = true;
    qryDepositAnalysis->SetFiltered(false);
    qryDepositAnalysis->SetFilter(DepositFilterExpression(chkNormal->isChecked(), chkWarning->isChecked(),
                                                          chkStop->isChecked(), chkHolding1->isChecked(),
                                                          chkHolding0->isChecked()));
    qryDepositAnalysis->SetFiltered(true);
    lblFooter->setText(
        QStringLiteral("合计(共%1条)").arg(qryDepositAnalysis->Active() ? qryDepositAnalysis->RecordCount() : 0));
    Busy = false;
    FollowCurrentUnit();
}

// Returns early before the panes exist and while another tab is in front; the tab change calls it
// again. Without a row the unit is "0", which empties the holdings instead of showing those of the
// last unit.
void Tfrmdepositanalysis::FollowCurrentUnit()
{
    if (!Holdings || pgcBottom->currentWidget() != tsHolding)
        return;
    QString unit = QStringLiteral("0");
    TKWQuery* q = qryDepositAnalysis;
    const int row = DBGridEh1->currentIndex().row();
    if (q->Active() && q->RecordCount() > 0) {
        TKwField* f = q->FindField(QStringLiteral("L_ASSET_ID"));
        if (f)
            unit = q->TextAt(std::clamp(row, 0, q->RecordCount() - 1), f->Index()).trimmed();
    }
    TKwDataSet& rows = Holdings->Rows();
    // The holdings are fetched only when they are not open yet; from then on a change of row just
    // sets another filter on the loaded rows.
    if (!rows.Active())
        Holdings->RefreshHoldings();
    rows.SetFiltered(false);
    rows.SetFilter(QStringLiteral("l_asset_id = ") + (unit.isEmpty() ? QStringLiteral("0") : unit));
    rows.SetFiltered(true);
}

// Sets the boxes without applying them; the caller runs ApplyFilter afterwards. Never stored, four
// of them start checked and the one for zero holdings does not.
void Tfrmdepositanalysis::ReadChecks()
{
    const std::pair<TKwCheckBox*, const char*> checks[] = {{chkNormal, "FundAssetQueryCheck_Normal"},
                                                           {chkWarning, "FundAssetQueryCheck_Warning"},
                                                           {chkStop, "FundAssetQueryCheck_Stop"},
                                                           {chkHolding1, "FundAssetQueryCheck_Holding1"},
                                                           {chkHolding0, "FundAssetQueryCheck_Holding0"}};
    for (const auto& [box, key] : checks) {
        QString v;
        ReadMainLayoutValue(kChecksSection, QString::fromLatin1(key), box == chkHolding0 ? u"0"_qs : u"1"_qs, v);
        box->setChecked(v.trimmed() == QLatin1String("1"));
    }
}

// The names must match those in ReadChecks, and the stored flag is what it compares with "1".
void Tfrmdepositanalysis::WriteChecks()
{
    const std::pair<TKwCheckBox*, const char*> checks[] = {{chkNormal, "FundAssetQueryCheck_Normal"},
                                                           {chkWarning, "FundAssetQueryCheck_Warning"},
                                                           {chkStop, "FundAssetQueryCheck_Stop"},
                                                           {chkHolding1, "FundAssetQueryCheck_Holding1"},
                                                           {chkHolding0, "FundAssetQueryCheck_Holding0"}};
    for (const auto& [box, key] : checks)
        WriteMainLayoutValue(kChecksSection, QString::fromLatin1(key), BoolToFlag(box->isChecked()));
}

void Tfrmdepositanalysis::LoadRefreshSettings()
{
    // Stopped first, so that switching automatic refresh off takes effect and a new interval
    // starts from now.
    tmr1->stop();
    const QString section = QStringLiteral("Deopsitanalysis");
    const bool on = ConfigValue(section, QStringLiteral("checkReflush")).trimmed() == QLatin1String("1");
    bool sync = false;
    if (on) {
        // Stored in seconds and set in milliseconds: "5" gives 5000, and without a stored value 60
        // seconds apply.
        tmr1->setInterval(int(Number(ConfigValue(section, QStringLiteral("cbbInterval"), QStringLiteral("60"))) * 1000));
        sync = ConfigValue(section, QStringLiteral("chkSyncRfDesposit")).trimmed() == QLatin1String("1");
        tmr1->start();
    }
    {
        // The worker sees the settings as one set, since all of them change under one lock. Woken
        // ends its present sleep, which may have no time limit; without it the new interval would
        // wait for the next wake-up.
        std::lock_guard<std::mutex> lock(Shared->Lock);
        Shared->Sync = sync;
        Shared->TimerEnabled = tmr1->isActive();
        Shared->IntervalMs = tmr1->interval();
        Shared->ParamsChanged = true;
        Shared->Woken = true;
    }
    Shared->Wake.notify_all();
}

// Runs in the window's thread, where the rows and the grid may be touched; the worker itself only
// posts. The type is tested before the cast, since other events have other classes.
bool Tfrmdepositanalysis::event(QEvent* e)
{
    if (e->type() == kResultsEvent) {
        if (static_cast<TDepositResults*>(e)->Kind == 1) {
            QueryAnalysis();
        } else {
            // Kind 2 writes into the existing rows, so the grid has to be repainted by hand; the
            // query, the sorting and the current row stay as they are.
            Busy = true;
            Recompute(true);
            Busy = false;
            DBGridEh1->viewport()->update();
            FollowCurrentUnit();
        }
        return true;
    }
    return TKwForm::event(e);
}

// Queries nothing itself: it wakes the worker, which asks for fresh balances first and then posts
// kind 1, and that runs QueryAnalysis. The window stays usable in between, and the rows arrive
// together with current margins.
void Tfrmdepositanalysis::KwBitBtn1Click()
{
    {
        std::lock_guard<std::mutex> lock(Shared->Lock);
        Shared->QueryRequested = true;
        Shared->Woken = true;
    }
    Shared->Wake.notify_all();
}

void Tfrmdepositanalysis::btnReflushClick()
{
    if (!SearchForm)
        SearchForm = new TfrmSearchDepositAnalysis(this, Today);
    if (SearchForm->exec() != QDialog::Accepted)
        return;
    QStringList pieces;
    const QString funds = SearchForm->bcFund->GetValue().trimmed(), units = SearchForm->bcAsset->GetValue().trimmed();
    // Reduces each picked key to a whole number before it enters the condition; blanks around a
    // key are removed and empty pieces skipped.
    const auto keys = [](const QString& list) {
        QStringList out;
        for (const QString& p : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
            out << QString::number(p.trimmed().toLongLong());
        return out.join(QLatin1Char(','));
    };
    if (!funds.isEmpty())
        pieces << QStringLiteral(" L_FUND_ID IN (") + keys(funds) + QLatin1Char(')');
    if (!units.isEmpty())
        pieces << QStringLiteral(" L_ASSET_ID IN (") + keys(units) + QLatin1Char(')');
    const QDate end = SearchForm->dtmpEndDate->date();
    // The end date alone decides. Only a history query gets date conditions; the flag also stops
    // the timer's queries and turns the margin columns into slashes.
    History = end < Today();
    if (History) {
        pieces << QStringLiteral(" L_DATE >= ") + QString::number(Yyyymmdd(SearchForm->dtmpBeginDate->date()));
        pieces << QStringLiteral(" L_DATE <= ") + QString::number(Yyyymmdd(end));
    }
    QString op;
    GetOperatorNo(op);
    const QString joined = pieces.join(QChar(1));
    Condition = QStringLiteral("L_OPERATOR_NO = ") + op;
    // For past days the same group of conditions is appended four times, for the current day once,
    // in each case after the operator. With nothing picked for today the group is empty and the
    // operator condition stands alone.
    const int parts = History ? 4 : 1;
    for (int i = 0; i < parts && !joined.isEmpty(); ++i)
        Condition += QChar(1) + joined;
    KwBitBtn1Click();
}

void Tfrmdepositanalysis::KwBitBtn2Click()
{
    TfrmParSetDepositAnalysis dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The rows are queried again because the start time for the overnight ratio goes into the
    // computation; the limits themselves are read when a cell is drawn.
    Warnings = TDepositWarnings::Load();
    QueryAnalysis();
}

void Tfrmdepositanalysis::btnSetParamClick()
{
    TFrmDepositAnalysisSetParam dialog(this);
    // Read back from the stored settings rather than from the dialog, in the same way as at the
    // first show.
    if (dialog.exec() == QDialog::Accepted)
        LoadRefreshSettings();
}

void Tfrmdepositanalysis::btnPrintClick()
{
    QString op;
    GetOperatorNo(op);
    Printer->SetPrintedBy(Caches.OperatorName ? Caches.OperatorName(op.toInt()) : QString());
    // Row changes during the preview are ignored, so the units below do not follow them; the
    // rollback puts the earlier state back however the method ends.
    QScopedValueRollback<bool> busy(Busy, true);
    Printer->Preview(this);
}

void Tfrmdepositanalysis::btnExportClick()
{
    // The same guard as for printing: the export may walk through the rows without moving the
    // panes below along.
    QScopedValueRollback<bool> busy(Busy, true);
    orders::ExportGridByChoice(DBGridEh1, this);
}

void Tfrmdepositanalysis::btnSelectFiledClick()
{
    ShowColumnChooser(DBGridEh1, true, false);
}

}  // namespace futures
