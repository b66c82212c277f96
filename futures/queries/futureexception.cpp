/*
 * Queries abnormal futures trading and shows it as a coloured tree. QueryExceptions sends the
 * conditions, ReadExceptionReply sorts the answer into four lists by kind, and BuildExceptionRows
 * flattens these into Rows, parents ahead of their children, with sums and ratios. ShowRows copies
 * Rows into the dataset and opens the tree, whose nodes BuildExceptionTree makes from the same
 * Rows, so both must keep the same order. The risk lines saved by the parameter dialog are read
 * into RiskLines, which decides the colours and whether the timer refreshes the window.
 */
#include "futures/queries/futureexception.h"

#include "framework/data/middleware/recordcall.h"
#include "futures/queries/futureunitconditions.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/futuresqueryinterface.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/forms/windowmessages.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <cstring>
#include <QHash>

namespace futures {

namespace {

// Posted by FormShow to the window itself and handled in event, which then runs SetUpGrid.
constexpr QEvent::Type kSetUpEvent = WindowMessageType(futuresmsg::ExceptionSetUp);
// The parameter dialog saves under this section and TExceptionRiskLines::Load reads from it, so
// both must go on using the same constant.
const QString kParamSection = QStringLiteral("FutureException_Param");
const QString kFutureMarkets = QStringLiteral("3,4,7,9");

constexpr uint8_t kS = kwfield::ftString, kI = kwfield::ftInteger, kF = kwfield::ftFloat;

// The field names are looked up again as text in setupUi, ShowRows and the delegate, so a spelling
// such as l_base_excepiton has to match in all of these places. The hidden columns are not spare:
// the tree's texts, the bar and the colours read the ratio, layer and kind from them.
constexpr TDataGridColumn kColumns[] = {
    {.field = "l_date", .type = kI, .title = "日期"},
    {.field = "vc_inter_code", .type = kS, .title = "合约代码"},
    {.field = "vc_stockholder_id", .type = kS, .title = "股东"},
    {.field = "l_fund_id", .type = kI, .title = "账户名称"},
    {.field = "en_exception_ratio", .type = kF, .title = "监控指标比例"},
    {.field = "l_asset_id", .type = kI, .title = "单元名称"},
    {.field = "l_exception_amount", .type = kF, .title = "异常交易情况", .format = "#,##0"},
    {.field = "c_market_no", .type = kS, .title = "市场"},
    // not shown
    {.field = "l_base_excepiton", .type = kF, .title = "基准值", .format = "#,##0", .shown = false},
    {.field = "en_ratio", .type = kF, .title = "比例", .shown = false},
    {.field = "l_num", .type = kI, .title = "", .shown = false},
    {.field = "vc_display_caption", .type = kS, .title = "", .shown = false},
    {.field = "l_layer_num", .type = kI, .title = "", .shown = false},
    {.field = "l_exception_kind", .type = kI, .title = "", .shown = false},
};

// The position is the link between the parts: index 0 is kind 1 and fills Lists[0], index 3 is
// kind 4 and fills Lists[3]. The row counts and the switch in ReadExceptionReply follow the same
// order.
const char* const kDatasets[] = {"selfrealdeal", "frequentwithdraw", "bigwithdraw", "todayopen"};

// The current dataset's rows of one kind, each with the measure of its own field.
template <typename T>
void ReadExceptionRows(TBizUnpacker& Reply, double T::*Measure, int Kind, std::vector<TFuExceptionEntity>& List)
{
    // The reply's record types name their measured quantity differently. The member pointer
    // Measure picks that field, so one loop turns the rows of each type into the common
    // TFuExceptionEntity.
    const TObjectRowReader reader(&Reply, T::StaticRecordInfo());
    for (Reply.First(); !Reply.IsEOF(); Reply.Next()) {
        T r;
        reader.Read(&r);
        TFuExceptionEntity e;
        e.Date = r.l_date;
        e.InterCode = r.vc_inter_code.trimmed();
        e.AssetId = r.l_asset_id;
        e.FundId = r.l_fund_id;
        e.StockHolder = r.vc_stockholder_id.trimmed();
        e.Measure = r.*Measure;
        e.Kind = Kind;
        List.push_back(std::move(e));
    }
}

int NumberOf(const QString& Text)
{
    bool ok = false;
    // Thousands separators are removed first, so "1,200" gives 1200. Empty or unreadable text
    // gives 0, which as a risk line means no marking.
    const int n = QString(Text).remove(QLatin1Char(',')).trimmed().toInt(&ok);
    return ok ? n : 0;
}

int Yyyymmdd(const QDate& d)
{
    // The fifth of March 2024 becomes 20240305.
    return d.year() * 10000 + d.month() * 100 + d.day();
}

// The text of the risk line marks a row only inside 1..99.
bool Above(int Line, double Ratio)
{
    // The line is a whole percent and the ratio a fraction: with a line of 80, a ratio of 0.81 is
    // marked and one of exactly 0.80 is not. A line of 0, as an unset value reads, marks nothing.
    return Line > 0 && Line < 100 && Ratio > Line / 100.0;
}

}  // namespace

// The base is the amount that counts as 100% for a kind in a market. Kind 4 has one base for all
// markets and returns before the market is looked at. For the others the market's place in the
// list picks the column: kind 3 in market "7" is row 2, column 2, so 100, and in market "9" it is
// 400. An unknown market or kind gives 0, which callers hand to DivideOrDefault as the divisor.
double ExceptionBase(int Kind, const QString& Market)
{
    if (Kind == 4)
        return 1200;
    const int m = QStringList{u"3"_qs, u"4"_qs, u"7"_qs, u"9"_qs}.indexOf(Market.trimmed());
    if (m < 0)
        return 0;
    static const double bases[3][4] = {{5, 5, 5, 5}, {500, 500, 500, 500}, {50, 50, 100, 400}};
    return Kind >= 1 && Kind <= 3 ? bases[Kind - 1][m] : 0;
}

QString ExceptionSectionCaption(int Kind)
{
    static const char* const captions[] = {"自成交", "频繁报撤单", "大额报撤单", "日内过度交易"};
    return Kind >= 1 && Kind <= 4 ? QString::fromUtf8(captions[Kind - 1]) : QString();
}

QString ExceptionRatioText(double Ratio, double Amount)
{
    // Written as a negated comparison so that an amount that is not a number also gives "0%",
    // besides zero and negative amounts.
    if (!(Amount > 0))
        return QStringLiteral("0%");
    // Rounds to two decimals of a percent: 0.12346 becomes 1234.6, then 1235, and is shown as
    // 12.35%.
    return FormatFloatMask(std::round(Ratio * 100 * 100) / 100, u"#,##0.00") + QLatin1Char('%');
}

bool ReadExceptionReply(TBizUnpacker& Reply, TFuExceptionLists& Lists)
{
    // The reply opens with a dataset of exactly one row that holds the four row counts. Anything
    // else is refused before the lists are touched.
    if (Reply.GetDatasetCount() == 0 || Reply.GetRowCount() != 1)
        return false;
    OUT_FUEXCEPTION_COUNTS counts;
    ReadRowToObject(&Reply, &counts);
    const int rows[] = {counts.row_selfrealdeal, counts.row_frequentwithdraw, counts.row_bigwithdraw, counts.row_todayopen};
    for (int k = 0; k < 4; ++k) {
        // The list is emptied before the count is checked, so a kind without rows ends empty
        // instead of keeping rows from an earlier reply.
        Lists[size_t(k)].clear();
        if (rows[k] <= 0 || !Reply.SelectDataset(kDatasets[k]))
            continue;
        std::vector<TFuExceptionEntity>& list = Lists[size_t(k)];
        switch (k) {
        case 0:
            // k + 1 turns the zero-based position into the kind from 1 to 4 that the later steps
            // test.
            ReadExceptionRows(Reply, &OUT_FUEXCEPTION_SELFDEAL::l_self_realdeal, k + 1, list);
            break;
        case 1:
            ReadExceptionRows(Reply, &OUT_FUEXCEPTION_WITHDRAW::l_cancel_number, k + 1, list);
            break;
        case 2:
            ReadExceptionRows(Reply, &OUT_FUEXCEPTION_BIGWITHDRAW::l_big_cancel_number, k + 1, list);
            break;
        default:
            ReadExceptionRows(Reply, &OUT_FUEXCEPTION_OPEN::l_today_open_amount, k + 1, list);
            break;
        }
    }
    return true;
}

// Returns one flat list in display order, where Layer gives the depth: 1 is the section title, 2
// an account or group, 3 a contract or unit, and 4 a unit under a self-deal contract. A parent is
// appended before its children and gets its totals once its last child is known. The rows of kinds
// 2 to 4 are consumed, as their lists are cleared at the end.
std::vector<TFuExceptionRow> BuildExceptionRows(TFuExceptionLists& Lists, const TFtrQueryCaches& Caches)
{
    std::vector<TFuExceptionRow> rows;
    // Numbers run on without gaps from 100 at each build, so row i carries 100 + i. As l_num is
    // the window's key field, a remembered key stands for a place in the list and not for a
    // certain contract.
    int num = 100;
    QHash<QString, QString> marketOf;
    const auto market = [&](const QString& code) {
        // Markets are remembered per code for the length of one build. A failed lookup is
        // remembered too, as an empty market, so it is not tried again for the next row of that
        // code.
        auto it = marketOf.constFind(code);
        if (it != marketOf.cend())
            return *it;
        QString report, name, m, currency;
        if (!Caches.Security || !Caches.Security(code, report, name, m, currency))
            m.clear();
        marketOf.insert(code, m);
        return m;
    };
    const auto reportCode = [&](const QString& code) {
        QString report, name, m, currency;
        if (Caches.Security && Caches.Security(code, report, name, m, currency) && !report.isEmpty())
            return report;
        // Without a security lookup, or with an empty report code, the caption falls back to the
        // internal code.
        return code;
    };
    const auto marketName = [&](const QString& m) { return Caches.MarketName ? Caches.MarketName(m) : m; };
    const auto fundText = [&](int fund) {
        return QLatin1Char('[') + QString::number(fund) + QLatin1Char('-') +
               (Caches.FundName ? Caches.FundName(fund) : QString()) + QLatin1Char(']');
    };
    const auto unitText = [&](int asset) {
        return QLatin1Char('[') + QString::number(asset) + QLatin1Char('-') +
               (Caches.AssetName ? Caches.AssetName(asset) : QString()) + QLatin1Char(']');
    };
    const auto codeText = [&](const QString& code) { return QLatin1Char('[') + reportCode(code) + QLatin1Char(']'); };
    // Returns the new row's index and not a reference, because a later push_back may move the
    // vector's storage. The callers fill in amount, base and ratio through that index.
    const auto append = [&](const TFuExceptionEntity& src, int layer, const QString& caption, const QString& m,
                            bool withAsset) -> size_t {
        TFuExceptionRow r;
        r.Num = num++;
        r.Caption = caption;
        r.Layer = layer;
        r.Kind = src.Kind;
        r.Date = src.Date;
        r.StockHolder = src.StockHolder;
        r.FundId = src.FundId;
        // Account rows of the self-deals pass withAsset as false and get unit 0, which the unit
        // column shows as blank.
        r.AssetId = withAsset ? src.AssetId : 0;
        r.Market = marketName(m);
        rows.push_back(std::move(r));
        return rows.size() - 1;
    };
    const auto header = [&](int kind) {
        TFuExceptionRow r;
        r.Num = num++;
        r.Caption = ExceptionSectionCaption(kind);
        r.Layer = 1;
        r.Kind = kind;
        rows.push_back(std::move(r));
    };

    // Self-deals: account rows over contract rows over the units' own rows.
    std::vector<TFuExceptionEntity>& self = Lists[0];
    if (!self.empty()) {
        header(1);
        // Index of the account row whose contracts are still being added up; -1 means that none is
        // open yet.
        long openAccount = -1;
        QString openMarket;
        double openSum = 0;
        // Writes the running sum into the open account row. It has to run before a new account
        // opens and once more after the loop, or the last account would be left without amount and
        // ratio.
        const auto closeAccount = [&] {
            if (openAccount < 0)
                return;
            TFuExceptionRow& a = rows[size_t(openAccount)];
            a.Amount = openSum;
            a.Ratio = DivideOrDefault(openSum, a.Base);
        };
        for (const TFuExceptionEntity& e : self) {
            // Self-deal rows come in two sorts: unit -1 is the total of a contract and drives this
            // loop, while rows of a real unit are picked up by the inner loop below.
            if (e.AssetId != -1)
                continue;
            const QString m = market(e.InterCode);
            const double base = ExceptionBase(1, m);
            // A new account row opens when fund, stockholder, date or market differs from the row
            // before. The comparison is with the open account alone, so rows of one account are
            // joined only where they follow each other.
            if (openAccount < 0 || rows[size_t(openAccount)].FundId != e.FundId ||
                rows[size_t(openAccount)].StockHolder != e.StockHolder || rows[size_t(openAccount)].Date != e.Date ||
                openMarket != m) {
                closeAccount();
                openAccount = long(append(e, 2, fundText(e.FundId), m, false));
                rows[size_t(openAccount)].Base = base;
                openMarket = m;
                openSum = 0;
            }
            // With a base of 5, two contracts of one account with 3 and 2 self-deals get the
            // ratios 0.6 and 0.4, and closeAccount later gives their account the sum 5 and the
            // ratio 1.
            const size_t contract = append(e, 3, codeText(e.InterCode) + fundText(e.FundId), m, true);
            rows[contract].InterCode = e.InterCode;
            rows[contract].Amount = e.Measure;
            rows[contract].Base = base;
            rows[contract].Ratio = DivideOrDefault(e.Measure, base);
            openSum += e.Measure;
            int matched = 0;
            double unitSum = 0;
            int commonUnit = 0;
            for (TFuExceptionEntity& u : self) {
                if (u.AssetId == -1 || u.Used)
                    continue;
                const bool same = u.InterCode == e.InterCode && u.Date == e.Date && u.FundId == e.FundId &&
                                  u.StockHolder == e.StockHolder;
                if (!same) {
                    // The unit rows of a contract are taken as one run: rows before the run are
                    // passed over, and the first foreign unit row after it ends the search. Total
                    // rows and used rows inside the run are skipped by the test above and do not
                    // end it.
                    if (matched > 0)
                        break;
                    continue;
                }
                // Marks the unit row as placed, so that a later total row with the same keys does
                // not list it a second time.
                u.Used = true;
                const size_t ur = append(u, 4, unitText(u.AssetId), m, true);
                rows[ur].InterCode = u.InterCode;
                rows[ur].Amount = u.Measure;
                rows[ur].Base = base;
                rows[ur].Ratio = DivideOrDefault(u.Measure, base);
                // Holds the unit while all matched rows agree and turns to -1 at the first that
                // differs. Since no matched row has unit -1 itself, the value then stays -1.
                commonUnit = matched == 0 ? u.AssetId : (commonUnit == u.AssetId ? commonUnit : -1);
                unitSum += u.Measure;
                ++matched;
            }
            // The contract row names a unit only when the unit rows account for its whole amount.
            // With a total of 5, rows of 3 and 2 both from unit 101 give 101, and rows from 101
            // and 102 give -1. If the unit rows add up to 4, the row keeps its own -1.
            if (matched > 0 && FloatEqual(unitSum, e.Measure))
                rows[contract].AssetId = commonUnit;
        }
        closeAccount();
    }

    // Withdrawals and opening: a group row over its members.
    for (int kind = 2; kind <= 4; ++kind) {
        // The three remaining kinds share one pass: kind 2 reads Lists[1], kind 3 Lists[2] and
        // kind 4 Lists[3].
        std::vector<TFuExceptionEntity>& list = Lists[size_t(kind - 1)];
        if (list.empty())
            continue;
        header(kind);
        long group = -1;
        double sum = 0;
        int unit = 0;
        // Points into the list at the first row of the open group. This holds because the list is
        // left unchanged until closeGroup has run for the last time.
        const TFuExceptionEntity* first = nullptr;
        // Completes the open group row with its sum and unit. Like closeAccount, it runs at each
        // change of group and once after the loop.
        const auto closeGroup = [&] {
            if (group < 0)
                return;
            TFuExceptionRow& g = rows[size_t(group)];
            g.Amount = sum;
            g.AssetId = unit;
            // The ratio follows the group's total, not its first member's.
            g.Ratio = DivideOrDefault(sum, g.Base);
        };
        for (const TFuExceptionEntity& e : list) {
            // Kinds 2 and 3 group by date, fund, stockholder and contract. Kind 4 leaves the
            // contract out, so openings in several contracts count together against one base: 300
            // and 900 make 1200 and a ratio of 1.
            const bool sameGroup = first && first->Date == e.Date && first->FundId == e.FundId &&
                                   first->StockHolder == e.StockHolder && (kind == 4 || first->InterCode == e.InterCode);
            // The rows of kind 4 are not tied to a contract, so their market is fixed here instead
            // of being looked up. It affects the displayed market alone, as the base of kind 4
            // does not depend on it.
            const QString m = kind == 4 ? QStringLiteral("7") : market(e.InterCode);
            const double base = ExceptionBase(kind, m);
            const QString ownCaption = kind == 4 ? fundText(e.FundId) : codeText(e.InterCode) + fundText(e.FundId);
            if (!sameGroup) {
                closeGroup();
                first = &e;
                sum = 0;
                unit = e.AssetId;
                group = long(append(e, 2, ownCaption, m, true));
                rows[size_t(group)].Base = base;
                rows[size_t(group)].Ratio = DivideOrDefault(e.Measure, base);
                if (kind != 4)
                    rows[size_t(group)].InterCode = e.InterCode;
            }
            sum += e.Measure;
            // A group whose rows name different units gets -1, which the unit column shows as
            // blank.
            if (unit != e.AssetId)
                unit = -1;
            const bool whole = e.AssetId == -1;
            const size_t r = append(e, whole ? 2 : 3, whole ? ownCaption : unitText(e.AssetId), m, true);
            if (kind != 4)
                rows[r].InterCode = e.InterCode;
            rows[r].Amount = e.Measure;
            rows[r].Base = base;
            rows[r].Ratio = DivideOrDefault(e.Measure, base);
        }
        closeGroup();
        list.clear();
    }
    return rows;
}

// Reads the operator's saved lines under the names of the dialog's edits. Without the
// configuration store the defaults are returned, and a missing or unreadable line becomes 0.
TExceptionRiskLines TExceptionRiskLines::Load()
{
    TExceptionRiskLines l;
    TMemStoreRef<IOperconfigure> config("Operconfigure");
    if (!config.get())
        return l;
    const auto read = [&](const char* key) {
        QString v;
        config->ReadValue(kParamSection, QString::fromLatin1(key), QString(), v);
        return v;
    };
    l.FundSelfReal = NumberOf(read("edtFundSelfReal"));
    l.AssetRealDeal = NumberOf(read("edtAssetRealDeal"));
    l.FundFrequentWithDraw = NumberOf(read("edtFundFrequentWithDraw"));
    l.AssetFrquentWithDraw = NumberOf(read("edtAssetFrquentWithDraw"));
    l.FundBigWithDraw = NumberOf(read("edtFundBigWithDraw"));
    l.AssetBigWithDraw = NumberOf(read("edtAssetBigWithDraw"));
    l.FundTodayOpen = NumberOf(read("edtFundTodayOpen"));
    l.AssetTodayOpen = NumberOf(read("edtAssetTodayOpen"));
    l.AutoRefresh = read("chkAutoRefresh").trimmed() == QLatin1String("1");
    return l;
}

// Chooses which saved line a row is measured against. Account and group rows use the account lines
// and turn red, and unit rows use the unit lines and turn purple. A self-deal contract at layer 3
// is still measured by the account line, since its units follow one layer deeper. Section titles
// and unexpected kinds get no mark.
TExceptionMark ExceptionRowMark(const TExceptionRiskLines& L, int Layer, int Kind, double Ratio)
{
    if (Layer == 2) {
        const int lines[] = {L.FundSelfReal, L.FundFrequentWithDraw, L.FundBigWithDraw, L.FundTodayOpen};
        return Kind >= 1 && Kind <= 4 && Above(lines[Kind - 1], Ratio) ? TExceptionMark::Red : TExceptionMark::None;
    }
    if (Layer == 3) {
        if (Kind == 1)
            return Above(L.FundSelfReal, Ratio) ? TExceptionMark::Red : TExceptionMark::None;
        const int lines[] = {L.AssetFrquentWithDraw, L.AssetBigWithDraw, L.AssetTodayOpen};
        return Kind >= 2 && Kind <= 4 && Above(lines[Kind - 2], Ratio) ? TExceptionMark::Purple : TExceptionMark::None;
    }
    if (Layer == 4 && Kind == 1)
        return Above(L.AssetRealDeal, Ratio) ? TExceptionMark::Purple : TExceptionMark::None;
    return TExceptionMark::None;
}

// ---- search dialog --------------------------------------------------------------------------

TfrmFtrSearchFormFutureException::TfrmFtrSearchFormFutureException(QWidget* owner, std::function<QDate()> Today)
    : orders::TfrmSearchFormUnitBase(owner, std::move(Today))
{
    setObjectName(QStringLiteral("frmFtrSearchFormFutureException"));
    SetCaption(QStringLiteral("期货异常交易查询条件设置"));
    AddFundPickers();
    AddStockCodePicker(76);
    AddPicker(bcMarket, "bcMarket", QStringLiteral("交易市场"), 32, 132);
    bcMarket->SetMultiSelect(true);
    TBcStockType* type = nullptr;
    AddPicker(type, "bcStockType", QStringLiteral("证券类别"), 268, 76);
    bcStockType = type;
    TBcStockHolder* holder = nullptr;
    AddPicker(holder, "bcStockHolder", QStringLiteral("股东代码"), 268, 104);
    holder->MarketNos = kFutureMarkets;
    bcStockHolder = holder;
    // The cast target differs from the member's declared type, so the picker is first made through
    // a local pointer and its market limit is set on that before it is stored.
    AddDatePickers(20, 48);
    // The base fills these two; this dialog does not ask for them.
    AddPicker(bcTradeOp, "bcTradeOp", QStringLiteral("交易员"), 32, -1000);
    AddPicker(bcEntrustDir, "bcEntrustDir", QStringLiteral("委托方向"), 32, -1000);
    // Both pickers exist so that the base has something to fill. They are hidden as well as placed
    // outside the dialog.
    bcTradeOp->hide();
    bcEntrustDir->hide();
    SetClientSize(507, 250);
    FormCreate();
}

void TfrmFtrSearchFormFutureException::LoadConditions()
{
    // Set ahead of the base's loading, which then runs with the futures limit on the fund picker.
    bcFund->MarketLimit = kFutureMarkets;
    orders::TfrmSearchFormUnitBase::LoadConditions();
    bcMarket->RefreshItems();
    QStringList markets;
    // Keeps the items whose number before the bar is one of the futures markets; the base's
    // refresh has just filled the full list.
    for (const QString& item : bcMarket->Items())
        if (kFutureMarkets.split(QLatin1Char(',')).contains(item.section(QLatin1Char('|'), 0, 0).trimmed()))
            markets << item;
    bcMarket->SetItems(markets);
    bcStockType->RefreshItems();
    bcStockHolder->RefreshItems();
    bcStockCode->SetMarketLimit(kFutureMarkets);
    bcStockCode->ResetValidation();
}

void TfrmFtrSearchFormFutureException::InitSearchForm()
{
    orders::TfrmSearchFormUnitBase::InitSearchForm();
    // When the unit picker is not offered, the contract picker moves up into the gap, 5 pixels
    // below the fund picker.
    if (!HideUnitPicker(bcAsset))
        return;
    bcAsset->move(bcAsset->x(), -1000);
    bcStockCode->move(bcStockCode->x(), bcFund->y() + bcFund->height() + 5);
}

void TfrmFtrSearchFormFutureException::ResetConditions()
{
    for (TBaseControl* p : std::initializer_list<TBaseControl*>{bcFund, bcAsset, bcMarket})
        p->SetValue(QString());
    bcStockCode->Clear();
    dtpDateBegin->setDate(Today());
    dtpDateEnd->setDate(Today());
}

bool TfrmFtrSearchFormFutureException::CheckConditions()
{
    // The message is kept for the caller to show; an empty one means that the range from begin to
    // end was accepted.
    CheckMessage = CheckFtrQueryRange(dtpDateBegin->date(), dtpDateEnd->date(), Today());
    return CheckMessage.isEmpty();
}

// ---- parameter dialog -----------------------------------------------------------------------

TfrmFutureExceptionParamSetting::TfrmFutureExceptionParamSetting(QWidget* owner) : TfrmParamSetting(owner)
{
    setObjectName(QStringLiteral("frmFutureExceptionParamSetting"));
    SetCaption(QStringLiteral("异常监控参数设置"));
    // With account mode 1 there are no unit lines to set. Their edits are still created, because
    // the members have to point at something, but they are hidden and each group box shrinks to
    // one line.
    const bool units = GetCompanyAccountMode() != 1;
    struct TLine {
        TKwEdit*& Edit;
        const char* Name;
        bool Fund;
    };
    const char* const groups[] = {"自成交", "频繁撤单", "大额频繁撤单", "单日开仓限制"};
    // Addresses of the member pointers, so that the loop below can create each edit and store it
    // in its own member. Rows are the kinds 1 to 4, and the columns are account and unit, in step
    // with the names table.
    TKwEdit** edits[4][2] = {{&edtFundSelfReal, &edtAssetRealDeal},
                             {&edtFundFrequentWithDraw, &edtAssetFrquentWithDraw},
                             {&edtFundBigWithDraw, &edtAssetBigWithDraw},
                             {&edtFundTodayOpen, &edtAssetTodayOpen}};
    const char* const names[4][2] = {{"edtFundSelfReal", "edtAssetRealDeal"},
                                     {"edtFundFrequentWithDraw", "edtAssetFrquentWithDraw"},
                                     {"edtFundBigWithDraw", "edtAssetBigWithDraw"},
                                     {"edtFundTodayOpen", "edtAssetTodayOpen"}};
    const int groupHeight = units ? 70 : 45;
    int top = 5;
    for (int g = 0; g < 4; ++g) {
        auto* box = new TGroupBox(QString::fromUtf8(groups[g]), pnlBase);
        box->setObjectName(QStringLiteral("grp%1").arg(g + 1));
        box->setGeometry(8, top, 300, groupHeight);
        for (int l = 0; l < 2; ++l) {
            const int y = 20 + l * 25;
            auto* lead = new QLabel(l == 0 ? QStringLiteral("账户超过风险线") : QStringLiteral("单元超过风险线"), box);
            lead->setGeometry(12, y, 100, 20);
            TKwEdit* e = new TKwEdit(box);
            // The object name and the help keyword carry the very text that
            // TExceptionRiskLines::Load uses as a key, odd spellings such as
            // edtAssetFrquentWithDraw included. Rename one side alone and the line is no longer
            // found.
            e->setObjectName(QString::fromLatin1(names[g][l]));
            SetHelpKeyword(e, e->objectName());
            e->SetKind(TKwEditKind::keInteger);
            e->setMaxLength(3);
            // the forms' 22-px edit row: the skin's frame around the 12-px line
            e->setGeometry(112, y - 1, 50, 22);
            auto* tail = new QLabel(l == 0 ? QStringLiteral("%时，显示红色") : QStringLiteral("%时，显示紫色"), box);
            tail->setGeometry(166, y, 110, 20);
            *edits[g][l] = e;
            if (l == 1 && !units) {
                lead->hide();
                e->hide();
                tail->hide();
            }
        }
        // The gap after the second group is 10 pixels, otherwise 5. With unit lines the groups
        // start at 5, 80, 160 and 235, and the check box follows at 310.
        top += groupHeight + (g == 1 ? 10 : 5);
    }
    chkAutoRefresh = new TKwCheckBox(QStringLiteral("开启自动刷新"), pnlBase);
    chkAutoRefresh->setObjectName(QStringLiteral("chkAutoRefresh"));
    SetHelpKeyword(chkAutoRefresh, chkAutoRefresh->objectName());
    chkAutoRefresh->setGeometry(12, top, 200, 20);
    SetClientSize(316, top + 30 + Panel2->height());
    // The base saves and closes on its own OK; the range check comes first.
    BtnYes->disconnect(this);
    connect(BtnYes, &QPushButton::clicked, this, [this] { BtnYesClick(); });
    FormCreate();
}

void TfrmFutureExceptionParamSetting::SetSection()
{
    SetSectionName(kParamSection);
}

bool TfrmFutureExceptionParamSetting::CheckValues()
{
    const std::pair<TKwEdit*, const char*> checks[] = {
        {edtFundSelfReal, "账户自成交风险线设置需要在[1-99]。"},
        {edtAssetRealDeal, "单元自成交风险线设置需要在[1-99]。"},
        {edtFundFrequentWithDraw, "账户频繁撤单风险线设置需要在[1-99]。"},
        {edtAssetFrquentWithDraw, "单元频繁撤单风险线设置需要在[1-99]。"},
        {edtFundBigWithDraw, "账户大额撤单风险线设置需要在[1-99]。"},
        {edtAssetBigWithDraw, "单元大额撤单风险线设置需要在[1-99]。"},
        {edtFundTodayOpen, "账户今开仓风险线设置需要在[1-99]。"},
        {edtAssetTodayOpen, "单元今开仓风险线设置需要在[1-99]。"},
    };
    for (const auto& [edit, message] : checks) {
        // Hidden unit edits are not checked, or an operator without unit lines would be stopped by
        // a field that cannot be seen.
        if (edit->isHidden())
            continue;
        bool ok = false;
        const int v = edit->text().trimmed().toInt(&ok);
        // The same range from 1 to 99 in which Above marks rows. The first edit that fails gets
        // the message and the focus, and the rest are not looked at.
        if (!ok || v < 1 || v > 99) {
            ShowMessageBox(QString::fromUtf8(message), QStringLiteral("提示"));
            edit->setFocus();
            return false;
        }
    }
    return true;
}

void TfrmFutureExceptionParamSetting::BtnYesClick()
{
    // The dialog closes only after the values passed the check and were saved; otherwise it stays
    // open with the entries in place.
    if (CheckValues() && SaveControlValues(pnlBase))
        accept();
}

// ---- the window -----------------------------------------------------------------------------

namespace {

// The ratio bar and the risk colours over the skinned cells.
class TExceptionDelegate : public orders::TDetailPaneDelegate {
public:
    TExceptionDelegate(TfrmFutureException* form) : TDetailPaneDelegate(form), form_(form) { }

protected:
    void PaintField(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& index, const QColor& fill) const override
    {
        TKWTreeQry* tree = form_->kwtrqrybase;
        const int row = index.row();
        const int layer = tree->ValueAt(row, tree->FieldByName(QStringLiteral("l_layer_num")).Index).toInt();
        // Section titles carry no figures, so they are painted plainly, without bar or colour.
        if (layer == 1) {
            TDetailPaneDelegate::PaintField(p, o, index, fill);
            return;
        }
        const double ratio = tree->ValueAt(row, tree->FieldByName(QStringLiteral("en_ratio")).Index).toDouble();
        const QString name = tree->Fields(index.column()).FieldName;
        if (IsField(name, "en_exception_ratio") || IsField(name, "en_ratio")) {
            const double amount =
                tree->ValueAt(row, tree->FieldByName(QStringLiteral("l_exception_amount")).Index).toDouble();
            p->fillRect(o.rect, fill);
            // The bar is a band 16 pixels high, centred in the cell whatever the row height is.
            const QRect band(o.rect.left(), o.rect.top() + (o.rect.height() - 16) / 2, o.rect.width(), 16);
            // The ratio's share of the band, cut to its bounds: 0.25 of 125 pixels gives 31, a
            // ratio of 1.5 fills the band and a negative one leaves it empty. The text drawn on
            // top still shows the real ratio.
            const int split = int(std::min<double>(std::max(ratio, 0.0) * band.width(), band.width()));
            if (split > 0)
                DrawSkinImageTiled("png.ins.ratiodeal", p, QRect(band.left(), band.top(), split, band.height()));
            if (split < band.width())
                DrawSkinImageTiled("png.ins.rationone", p,
                                   QRect(band.left() + split, band.top(), band.width() - split, band.height()));
            p->setPen(Qt::black);
            p->drawText(band, Qt::AlignLeft | Qt::AlignVCenter, ExceptionRatioText(ratio, amount));
            return;
        }
        const int kind = tree->ValueAt(row, tree->FieldByName(QStringLiteral("l_exception_kind")).Index).toInt();
        // The colour goes into a copy of the style option, as the given one is constant. Both text
        // roles are set so that a selected row keeps its mark.
        QStyleOptionViewItem coloured = o;
        switch (ExceptionRowMark(form_->RiskLines, layer, kind, ratio)) {
        case TExceptionMark::Red:
            coloured.palette.setColor(QPalette::Text, Qt::red);
            coloured.palette.setColor(QPalette::HighlightedText, Qt::red);
            break;
        case TExceptionMark::Purple:
            coloured.palette.setColor(QPalette::Text, QColor(128, 0, 128));
            coloured.palette.setColor(QPalette::HighlightedText, QColor(128, 0, 128));
            break;
        case TExceptionMark::None:
            break;
        }
        TDetailPaneDelegate::PaintField(p, coloured, index, fill);
    }

    void LogFailure(const QString& text) const override { WriteDebugLog(text); }

private:
    TfrmFutureException* form_;
};

}  // namespace

TfrmFutureException::TfrmFutureException(QWidget* owner) : orders::TfrmUnitQueryBase(owner, 0, QString())
{
    setupUi();
    MinLoadInterval = 800;
    KeyField = QStringLiteral("l_num");
    Caches = TFtrQueryCaches::FromMemStore();
    ActiveMenu = [] {
        QString no;
        GetActiveMenuNo(no);
        return no;
    };
    // Messages go through a replaceable function, as the active menu does, so the query code is
    // not bound to a real message box.
    ShowMessage = [](const QString& text) { ShowMessageBox(text, QStringLiteral("提示")); };
    // Print and export show the whole tree.
    ExportSetting = 1;
    // Comes last, because it may start the timer that setupUi created and whose handler calls
    // ActiveMenu.
    LoadMonitorParams();
}

TfrmFutureException::~TfrmFutureException()
{
    // The timer stops first, so no refresh can begin while the window is being taken apart.
    tmrRefresh->stop();
    try {
        // A failure to save the layout is logged and goes no further; an exception that left the
        // destructor would end the program.
        SaveGridLayout(DBGridEh1, QStringLiteral("futuresdeal"), QStringLiteral("FutureException"));
    } catch (const std::exception& e) {
        WriteDebugLog(QString::fromUtf8(e.what()));
    }
    // The tree is closed before the dataset beneath it, the same order that ShowRows uses.
    kwtrqrybase->Close();
    kwqrybase->Close();
    // The parameter dialog is made without an owner, so it has to be deleted by hand. If it was
    // never opened, the null pointer is harmless to delete.
    delete ParamForm;
    // If the window goes while Busy is still set, one override cursor is taken off the
    // application. Busy is cleared inside the loop, so it runs at most once.
    while (Busy && QApplication::overrideCursor()) {
        QApplication::restoreOverrideCursor();
        Busy = false;
    }
}

void TfrmFutureException::setupUi()
{
    setObjectName(QStringLiteral("frmFutureException"));
    SetCaption(QStringLiteral("期货异常交易监控"));
    ToolBar1->hide();
    bcShowModel->hide();
    btnShowModelLock->hide();
    bcstckcdQuery->hide();
    pnlFooter->hide();
    btnSetParam = new QPushButton(QStringLiteral("参数定制"), pnl1);
    btnSetParam->setObjectName(QStringLiteral("btnSetParam"));
    // Places the button in front of the print button; should that one not be in the layout,
    // indexOf gives -1 and the button goes to the end.
    if (auto* bar = static_cast<QBoxLayout*>(pnl1->layout()))
        bar->insertWidget(bar->indexOf(btnPrint), btnSetParam);
    connect(btnSetParam, &QPushButton::clicked, this, [this] { btnSetParamClick(); });
    tmrRefresh = new QTimer(this);
    tmrRefresh->setObjectName(QStringLiteral("tmrRefresh"));
    tmrRefresh->setInterval(10000);
    connect(tmrRefresh, &QTimer::timeout, this, [this] { tmrRefreshTimer(); });
    actRefresh = new QAction(this);
    actRefresh->setObjectName(QStringLiteral("actRefresh"));
    actRefresh->setShortcut(Qt::Key_F5);
    // F5 works while the focus is in this window or one of its children, so other pages can use
    // the same key.
    actRefresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actRefresh);
    connect(actRefresh, &QAction::triggered, this, [this] { StartQuery(false); });

    kwqrybase->SetCheckFieldExist(false);
    AddQueryColumns(kColumns);
    HideQueryColumns(kColumns);
    kwtrqrybasetheLayerField->DisplayLabel = QStringLiteral("类型");
    // The callback builds the nodes from Rows, so Rows has to be filled before the tree is opened.
    kwtrqrybase->SetBeginBuildTree([this](TDBTreeNode* root) { BuildExceptionTree(root); });
    kwtrqrybase->CloseFooterDraw = true;
    const auto field = [this](const char* name) -> TjwTreeField& {
        return kwtrqrybase->FieldByName(QString::fromLatin1(name));
    };
    // A missing date, stored as empty or 0, is shown as blank; this covers the section titles.
    field("l_date").OnGetText = [](int, const QString& own) {
        if (own.isEmpty() || own == QLatin1String("0"))
            return QString();
        const QString text = FormatIntDateText(own);
        return text == QLatin1String("0") ? QString() : text;
    };
    field("vc_inter_code").OnGetText = [this](int, const QString& own) {
        QString report, name, market, currency;
        if (!own.isEmpty() && Caches.Security && Caches.Security(own, report, name, market, currency))
            return report;
        return own;
    };
    // Names are looked up for positive ids alone. The 0 of a row without a unit and the -1 of a
    // mixed one therefore show as blank, here for the account and below for the unit.
    field("l_fund_id").OnGetText = [this](int, const QString& own) {
        const int id = own.toInt();
        return id > 0 && Caches.FundName ? Caches.FundName(id) : QString();
    };
    field("l_asset_id").OnGetText = [this](int, const QString& own) {
        const int id = own.toInt();
        return id > 0 && Caches.AssetName ? Caches.AssetName(id) : QString();
    };
    // The indices are looked up once, after the columns were added, and captured by value, so that
    // painting a cell needs no search by name.
    const int ratioIx = field("en_ratio").Index, amountIx = field("l_exception_amount").Index,
              layerIx = field("l_layer_num").Index;
    // The displayed ratio is composed from the hidden ratio and the amount, since
    // ExceptionRatioText needs both. The column's own value is ignored.
    field("en_exception_ratio").OnGetText = [this, ratioIx, amountIx, layerIx](int row, const QString&) {
        if (kwtrqrybase->ValueAt(row, layerIx).toInt() == 1)
            return QString();
        return ExceptionRatioText(kwtrqrybase->ValueAt(row, ratioIx).toDouble(),
                                  kwtrqrybase->ValueAt(row, amountIx).toDouble());
    };
    field("l_exception_amount").OnGetText = [this, layerIx](int row, const QString& own) {
        return kwtrqrybase->ValueAt(row, layerIx).toInt() == 1 ? QString() : own;
    };
    field("l_base_excepiton").OnGetText = field("l_exception_amount").OnGetText;
    DBGridEh1->setItemDelegate(new TExceptionDelegate(this));
}

void TfrmFutureException::LoadMonitorParams()
{
    // Runs at construction and again after the parameter dialog, so a changed auto-refresh setting
    // takes effect at once. Starting a timer that already runs begins its interval anew.
    RiskLines = TExceptionRiskLines::Load();
    if (RiskLines.AutoRefresh)
        tmrRefresh->start();
    else
        tmrRefresh->stop();
}

void TfrmFutureException::FormShow()
{
    orders::TfrmMainDetailBase::FormShow();
    // Posted rather than called, so the grid is set up from the event loop once the current show
    // handling has returned.
    QCoreApplication::postEvent(this, new QEvent(kSetUpEvent));
    Shown = true;
    btnReflush->setFocus();
}

bool TfrmFutureException::event(QEvent* e)
{
    if (e->type() == kSetUpEvent) {
        SetUpGrid();
        return true;
    }
    return orders::TfrmUnitQueryBase::event(e);
}

void TfrmFutureException::SetUpGrid()
{
    try {
        RestoreGridLayout(DBGridEh1, QStringLiteral("futuresdeal"), QStringLiteral("FutureException"));
    } catch (const std::exception& e) {
        WriteDebugLog(QStringLiteral("恢复布局出错:") + QString::fromUtf8(e.what()));
    }
    // With account mode 1 the unit column is taken out, in line with the tree, which then leaves
    // out the unit rows.
    SetColumnShown(QStringLiteral("l_asset_id"), AccountMode != 1, AccountMode != 1, AccountMode != 1);
    // The designed widths, as least widths: a saved layout or a longer label may widen them.
    for (const auto& [name, width] : {std::pair<const char*, int>{TjwTreeDataSet::kTreeFieldName, 152},
                                      {"en_exception_ratio", 125},
                                      {"l_exception_amount", 82}})
        if (const TjwTreeField* f = kwtrqrybase->FindField(QString::fromLatin1(name)))
            DBGridEh1->setColumnWidth(f->Index, qMax(width, DBGridEh1->columnWidth(f->Index)));
    DBGridEh1->header()->setStretchLastSection(true);
    setUpDone_ = true;
}

orders::TfrmSearchFormBase* TfrmFutureException::SearchDialog()
{
    return MadeSearchDialog(SearchForm, QStringLiteral("期货异常交易监控条件明细设置"));
}

void TfrmFutureException::LoadQuery(bool)
{
    // QueryExceptions turns standard exceptions into messages of its own, so a failed query still
    // reaches EndLoad.
    BeginLoad(true);
    QueryExceptions();
    EndLoad(false);
    // The kind, account and contract labels of the open tree whole.
    WidenColumnsToFit(DBGridEh1);
}

void TfrmFutureException::QueryExceptions()
{
    // Emptied before the call, so a failed query does not leave rows of the previous one in the
    // lists.
    for (auto& list : Lists)
        list.clear();
    IN_FUEXCEPTION in;
    QString service = QStringLiteral("svc_fuquery_exception");
    try {
        in.l_operator_no = OperatorNumberText().toInt();
        in.l_query_type = 1;
        // Until the search dialog has been made, the query runs as type 1 with the operator as its
        // sole condition.
        if (SearchForm) {
            in.vc_fund_ids = SearchForm->bcFund->GetValue().trimmed();
            // With account mode 1 the unit picker's value is ignored and an empty condition is
            // sent.
            in.vc_asset_ids = AccountMode == 1 ? QString() : SearchForm->bcAsset->GetValue().trimmed();
            in.vc_market_nos = SearchForm->bcMarket->GetValue().trimmed();
            in.vc_inter_code = SearchForm->bcStockCode->GetInterCode().trimmed();
            in.l_begin_date = Yyyymmdd(SearchForm->dtpDateBegin->date());
            in.l_end_date = Yyyymmdd(SearchForm->dtpDateEnd->date());
            // The end date alone chooses the service: a range from yesterday to today still goes
            // to the current one as type 1, while a range that ends yesterday goes to the history
            // service as type 2.
            if (in.l_end_date != Yyyymmdd(Today())) {
                in.l_query_type = 2;
                service = QStringLiteral("svc_hisfuquery_exception");
            }
        }
        TBiz2Packer packer;
        PackObject(&in, &packer);
        TBiz2Unpacker reply;
        QString failure;
        if (CallRowsService(service, packer, reply, failure) != 0) {
            LastError = QStringLiteral("期货异常交易查询失败：") + failure;
            ShowMessage(LastError);
            return;
        }
        // An answer without the expected count row ends here without a message, and ShowRows is
        // not reached.
        if (!ReadExceptionReply(reply, Lists))
            return;
        ShowRows();
    } catch (const std::exception& e) {
        LastError = QStringLiteral("期货异常交易查询出错：") + QString::fromUtf8(e.what());
        ShowMessage(LastError);
    }
}

void TfrmFutureException::ShowRows()
{
    try {
        // Rows is assigned only when the build returns, so after an exception it still holds the
        // result of the last build that succeeded.
        Rows = BuildExceptionRows(Lists, Caches);
    } catch (const std::exception& e) {
        // The rows built so far stay.
        WriteDebugLog(QString::fromUtf8(e.what()));
    }
    kwtrqrybase->Close();
    kwqrybase->Close();
    kwqrybase->CreateDataSet();
    // Field positions are looked up once, ahead of the row loop, and not again for each row.
    const auto ix = [this](const char* name) { return kwqrybase->FieldByName(QString::fromLatin1(name)).Index(); };
    const int num = ix("l_num"), caption = ix("vc_display_caption"), layer = ix("l_layer_num"),
              kind = ix("l_exception_kind"), date = ix("l_date"), code = ix("vc_inter_code"),
              holder = ix("vc_stockholder_id"), fund = ix("l_fund_id"), asset = ix("l_asset_id"), market = ix("c_market_no"),
              amount = ix("l_exception_amount"), base = ix("l_base_excepiton"), ratio = ix("en_ratio"),
              shown = ix("en_exception_ratio");
    kwqrybase->AppendRows(int(Rows.size()), [&](int i, TKwRowTexts& t) {
        const TFuExceptionRow& r = Rows[size_t(i)];
        t.Set(num, r.Num);
        t.Set(caption, r.Caption);
        t.Set(layer, r.Layer);
        t.Set(kind, r.Kind);
        // Section titles get no more than number, caption, layer and kind. The other fields stay
        // unset instead of showing zeros.
        if (r.Layer != 1) {
            t.Set(date, r.Date);
            t.Set(code, r.InterCode);
            t.Set(holder, r.StockHolder);
            t.Set(fund, r.FundId);
            t.Set(asset, r.AssetId);
            t.Set(market, r.Market);
            t.Set(amount, r.Amount);
            t.Set(base, r.Base);
            t.Set(ratio, r.Ratio);
            t.Set(shown, r.Ratio);
        }
    });
    // The tree opens last, when the dataset is complete and its records stand in the order of
    // Rows.
    kwtrqrybase->Open();
}

void TfrmFutureException::BuildExceptionTree(TDBTreeNode* Root)
{
    TjwTreeNode *header = nullptr, *account = nullptr, *contract = nullptr;
    for (size_t i = 0; i < Rows.size(); ++i) {
        const TFuExceptionRow& r = Rows[i];
        // Record numbers count from 1, so Rows[0] belongs to record 1. A row skipped below still
        // uses up its number, which keeps the later nodes on their own records.
        const int recNo = int(i) + 1;
        // Without units the tree ends at the contracts: layer 3 is kept for self-deals, where it
        // is a contract, and dropped for the other kinds, where it is a unit. Layer 4 is dropped
        // altogether.
        if (AccountMode == 1) {
            switch (r.Layer) {
            case 1:
                header = Root->AddStockNode(nullptr, r.Caption, -1, recNo);
                // Forgets the account of the previous section, so a row of the new one cannot be
                // hung beneath it.
                account = nullptr;
                break;
            case 2:
                account = Root->AddStockNode(header, r.Caption, -1, recNo);
                break;
            case 3:
                if (r.Kind == 1)
                    Root->AddStockNode(account, r.Caption, -1, recNo);
                break;
            case 4:
                break;
            default:
                Root->AddStockNode(nullptr, r.Caption, -1, recNo);
            }
            continue;
        }
        switch (r.Layer) {
        case 1:
            header = Root->AddStockNode(nullptr, r.Caption, -1, recNo);
            account = nullptr;
            break;
        case 2:
            account = Root->AddStockNode(header, r.Caption, -1, recNo);
            break;
        case 3:
            contract = Root->AddStockNode(account, r.Caption, -1, recNo);
            break;
        case 4:
            Root->AddStockNode(contract, r.Caption, -1, recNo);
            break;
        default:
            Root->AddStockNode(nullptr, r.Caption, -1, recNo);
        }
    }
}

void TfrmFutureException::RestoreViewState()
{
    try {
        // A saved state is put back only after an earlier load and with an open tree; otherwise
        // the tree starts fully expanded.
        if (LoadCounter > 0 && SaveDepth > 0 && kwtrqrybase->Active()) {
            RestoreTreeState();
            // The remembered key may be gone when the new result has fewer rows. The cursor then
            // goes to the first row, and the grid's old place is not restored.
            if (!CurrentKey.isEmpty() && !kwtrqrybase->Locate(KeyField, CurrentKey)) {
                WriteDebugLog(QStringLiteral("数据标签定位出错"));
                kwtrqrybase->First();
            } else {
                RestoreGridPlace();
            }
        } else {
            // Saved states that will not be used are still taken off the stack, so they do not
            // pile up for the next load.
            while (SaveDepth > 0)
                RestoreTreeState();
            if (kwtrqrybase->Active() && !kwtrqrybase->IsEmpty())
                kwtrqrybase->FullExpand(true);
        }
    } catch (const std::exception& e) {
        WriteDebugLog(QStringLiteral("恢复布局出错:") + QString::fromUtf8(e.what()));
    }
}

void TfrmFutureException::btnSetParamClick()
{
    // Made on first use and kept for later ones, without an owner; the destructor deletes it.
    if (!ParamForm)
        ParamForm = new TfrmFutureExceptionParamSetting;
    ParamForm->exec();
    // The settings are read again however the dialog was closed. The repaint that follows applies
    // new risk lines to the rows on show without a new query.
    LoadMonitorParams();
    DBGridEh1->viewport()->update();
}

void TfrmFutureException::tmrRefreshTimer()
{
    // A timer tick is dropped unless this window's menu is the active one.
    if (ActiveMenu() != QLatin1String("1816"))
        return;
    // The window must also be active, visible and enabled. While a dialog such as the parameter
    // settings is in front, the active window is that dialog, so no refresh runs behind it.
    if (QApplication::activeWindow() != window() || !isVisible() || !isEnabled())
        return;
    StartQuery(false);
}

}  // namespace futures
