/*
 * Loads an operator's deals by page or all at once, derives their clearing amounts and bond
 * interest, inserts summary rows for the chosen dimension and shows the result as a tree. A load
 * runs PrepareQuery, LoadPage and FinishLoading in that order: LoadPage fetches and derives,
 * FinishLoading counts, groups, fills in names and opens the tree. Grouping joins neighbouring
 * rows only, so it depends on the order clause of the same dimension key. The layer numbers and
 * captions written while deriving and grouping are what BuildTree reads to place its nodes.
 * Reference data comes through TRealDealCaches, which keeps the calculations independent of the
 * window.
 */
#include "orders/queries/unitrealdealform.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwsql.h"
#include "framework/data/query/kwstoredtextmemo.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/forms/baseform.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridexport.h"
#include "framework/ui/forms/gridprint.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "orders/queries/forminstrpublic.h"
#include "orders/queries/formparamsettingentrustdeal.h"
#include "orders/services/entrust/entrustsupport.h"

#include <QApplication>
#include <QScreen>
#include <QBoxLayout>
#include <QClipboard>
#include <QDir>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSpacerItem>
#include <QThread>
#include <QTime>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orders {

namespace {

const QChar kSep(0x01);

// Decodes the GBK text of the memory store's records. A null pointer gives an empty string, so
// callers need no test of their own.
QString Text(const char* gbk)
{
    return gbk ? GbkDecode(QByteArrayView(gbk)) : QString();
}

// A summary row carries -1 in a shared field whose values differ within its group. Display code
// asks here in order to show such a cell blank instead of the mark.
bool Mixed(const QString& s)
{
    return s == QLatin1String("-1");
}

constexpr uint8_t kS = kwfield::ftString, kI = kwfield::ftInteger, kF = kwfield::ftFloat;
constexpr auto fSum = TFooterValueType::fvtSum;

// The grid's columns after the tree column, then the row fields the grid does not show.
const TDataGridColumn kColumns[] = {
    {"l_date", kS, 0, "发生日期"},
    {"vc_report_code", kS, 0, "证券代码"},
    {"vc_stock_name", kS, 0, "证券名称"},
    {"l_operator_no", kI, 0, "交易员编号"},
    {"vc_operator_name", kS, 0, "交易员姓名"},
    {"vc_fund_name", kS, 0, "账户"},
    {"vc_asset_name", kS, 0, "单元"},
    {"vc_entrustdir_name", kS, 0, "委托方向"},
    {"l_deal_amount", kF, 0, "成交数量", "#,##0"},
    {"en_avg_dealprice", kF, 0, "成交均价", "#,##0.0000"},
    {"en_deal_balance", kF, 0, "成交金额", "#,##0.00"},
    {"l_business_time", kS, 0, "成交时间"},
    {"min_deal_price", kF, 0, "成交最低价", "#,##0.000"},
    {"max_deal_price", kF, 0, "成交最高价", "#,##0.000"},
    {"en_fee_qt", kF, 0, "技术服务费", "#,##0.00"},
    {"en_fee_yj", kF, 0, "佣金", "#,##0.00"},
    {"en_fee_yh", kF, 0, "印花税", "#,##0.00"},
    {"en_fee_gh", kF, 0, "过户费", "#,##0.00"},
    {"en_clear_balance_net", kF, 0, "清算金额(净价)", "#,##0.00"},
    {"en_clear_balance_full", kF, 0, "清算金额(全价)", "#,##0.00"},
    {"en_realdeal_bond_interest", kF, 0, "债券利息", "#,##0.00"},
    {"l_entrust_serial_no", kI, 0, "委托序号"},
    {"l_realdeal_serial_no", kI, 0, "成交序号"},
    {"vc_trade_currency_no", kS, 0, "币种"},
    {"en_fee_jy", kF, 0, "交易费", "#,##0.00"},
    {"en_fee_js", kF, 0, "经手费", "#,##0.00"},
    {"en_fee_zg", kF, 0, "证管费", "#,##0.00"},
    {"en_fee_js2", kF, 0, "结算费", "#,##0.00"},
    {"en_fee_jg", kF, 0, "交割费", "#,##0.00"},
    // not shown
    {"en_last_price", kF, 0, "", "", 0, false},
    {"en_market_deal_balance", kF, 0, "", "", 0, false},
    {"l_entrust_amount", kF, 0, "", "", 0, false},
    {"l_fund_id", kI, 0, "", "", 0, false},
    {"l_asset_id", kI, 0, "", "", 0, false},
    {"vc_inter_code", kS, 0, "", "", 0, false},
    {"l_daily_instruction_no", kI, 0, "", "", 0, false},
    {"b_insert", kI, 0, "", "", 0, false},
    {"l_layer_num", kI, 0, "", "", 0, false},
    {"vc_layer_caption", kS, 0, "", "", 0, false},
    {"c_entrust_direction", kS, 0, "", "", 0, false},
    {"en_clear_balance", kF, 0, "", "", 0, false},
    {"en_cost_price", kF, 0, "", "", 0, false},
    {"c_net_price", kS, 0, "", "", 0, false},
    {"en_bond_interest", kF, 0, "", "", 0, false},
};

// The first two places are fixed: MakeSummary takes Sums[0] as the quantity and Sums[1] as the
// balance for the average price. The remaining figures are found by their slot, so their order is
// free.
const char* const kSummed[] = {"l_deal_amount",
                               "en_deal_balance",
                               "en_fee_qt",
                               "en_fee_yj",
                               "en_fee_yh",
                               "en_fee_gh",
                               "en_fee_jy",
                               "en_fee_js",
                               "en_fee_zg",
                               "en_fee_js2",
                               "en_fee_jg",
                               "en_fee_total",
                               "en_clear_balance_net",
                               "en_clear_balance_full",
                               "en_realdeal_bond_interest"};
// For these fields TSummary::Value returns the mark of differing values as the text "-1", for the
// other shared fields as the number -1. In the row itself both are stored as the same two bytes.
const char* const kTextFields[] = {"l_date",           "vc_report_code",     "vc_stock_name",
                                   "c_market_no",      "vc_entrustdir_name", "c_entrust_direction",
                                   "vc_operator_name", "vc_inter_code"};

// Compares characters, whereas TRow::F compares addresses, so a name matches here wherever its
// literal stands.
bool IsTextField(const char* f)
{
    for (const char* t : kTextFields)
        if (qstrcmp(t, f) == 0)
            return true;
    return false;
}

// The shared fields of a summary row per dimension key.
const std::vector<const char*>& SharedFields(int Key)
{
    // The lists are static because TGroupFields keeps a reference to the one it is given. Each
    // leaves out the field its dimension groups by, since GroupRealDeals sets that one itself;
    // here it is l_entrust_serial_no.
    static const std::vector<const char*> d2{"l_date",
                                             "vc_report_code",
                                             "vc_stock_name",
                                             "c_market_no",
                                             "vc_entrustdir_name",
                                             "c_entrust_direction",
                                             "l_fund_id",
                                             "l_asset_id",
                                             "l_operator_no",
                                             "vc_operator_name",
                                             "vc_inter_code",
                                             "l_realdeal_serial_no",
                                             "l_daily_instruction_no"};
    static const std::vector<const char*> d3{"l_date",
                                             "vc_stock_name",
                                             "c_market_no",
                                             "vc_entrustdir_name",
                                             "c_entrust_direction",
                                             "l_fund_id",
                                             "l_asset_id",
                                             "l_operator_no",
                                             "vc_operator_name",
                                             "l_realdeal_serial_no",
                                             "l_entrust_serial_no",
                                             "l_daily_instruction_no"};
    // Market and direction are not shared for keys 4 and 6. Their summaries therefore answer an
    // empty direction, and ClearBalance leaves en_clear_balance unset on them; the net and full
    // clearing amounts are sums and do not depend on it.
    static const std::vector<const char*> d4{"l_date",
                                             "vc_stock_name",
                                             "l_fund_id",
                                             "l_asset_id",
                                             "l_operator_no",
                                             "vc_operator_name",
                                             "l_realdeal_serial_no",
                                             "l_entrust_serial_no",
                                             "l_daily_instruction_no"};
    static const std::vector<const char*> d5{
        "l_date",     "vc_stock_name", "c_market_no",      "vc_entrustdir_name",   "c_entrust_direction", "l_fund_id",
        "l_asset_id", "l_operator_no", "vc_operator_name", "l_realdeal_serial_no", "l_entrust_serial_no"};
    static const std::vector<const char*> d6{"l_date",
                                             "l_asset_id",
                                             "l_operator_no",
                                             "vc_operator_name",
                                             "l_realdeal_serial_no",
                                             "l_entrust_serial_no",
                                             "l_daily_instruction_no",
                                             "vc_stock_name",
                                             "l_fund_id"};
    static const std::vector<const char*> none;
    switch (Key) {
    case 2:
        return d2;
    case 3:
        return d3;
    case 4:
        return d4;
    case 5:
        return d5;
    case 6:
        return d6;
    default:
        return none;
    }
}

// The fields of the deal query, each looked up by name once a walk (names are the literals
// of this file, compared by address).
struct TRow {
    explicit TRow(TKwDataSet* q) : Q(q) { cache.reserve(64); }
    TKwDataSet* Q;
    mutable std::vector<std::pair<const char*, TKwField*>> cache;
    TKwField& F(const char* name) const
    {
        // The same name written in two places may have two addresses. That costs one more look-up
        // and one more entry, but the field found is the same.
        for (const auto& [n, f] : cache)
            if (n == name)
                return *f;
        TKwField* f = &Q->FieldByName(QString::fromLatin1(name));
        cache.emplace_back(name, f);
        return *f;
    }
    // This is the slot that TextAt, ValueAt and TKwRowTexts::Set take. Raw and ValueOf take the
    // number from Stored instead, and the two must not be swapped.
    int I(const char* name) const { return F(name).Index(); }
    // The store's column of the field; -1 when the rows hold none.
    int Stored(const char* name) const { return Q->Store().Fields().IndexOfName(QString::fromLatin1(name)); }
    QString S(int row, const char* name) const { return Q->TextAt(row, I(name)); }
    // The stored bytes of a column of the row.
    QByteArrayView Raw(TRowDataInfo* data, int stored) const
    {
        // The view points at the store's own bytes and copies nothing, so use it before the rows
        // are changed.
        int len = 0;
        const char* v = Q->Store().ValueOf(data, stored, len);
        return QByteArrayView(v, len);
    }
    // Set, Get and GetD work on the dataset's current row, while S and Raw are told the row.
    // TSummary offers the same three methods, which lets ClearBalance work on either.
    void Set(const char* name, const QVariant& v) const { F(name).SetValue(v); }
    QString Get(const char* name) const { return F(name).AsString(); }
    double GetD(const char* name) const { return F(name).AsFloat(); }
};

// A figure read from the stored bytes: a float column's plain number converts in place, any
// other text or column as the dataset reads it.
struct TNumber {
    // The array in TGroupFields needs entries that can be made empty and assigned afterwards.
    TNumber() = default;
    TNumber(const TRow& r, const char* name)
        : Slot(r.I(name)), Stored(r.Stored(name)),
          Plain(r.F(name).DataType() == kwfield::ftFloat || r.F(name).DataType() == kwfield::ftCurrency)
    {
    }
    int Slot = 0, Stored = -1;
    bool Plain = false;
    double Read(const TRow& r, int row, TRowDataInfo* data) const
    {
        // An empty value of a stored column is 0. A column the rows do not hold (Stored is -1)
        // goes on to the dataset, and so does text that from_chars does not use up to its end: in
        // "1,200.5" it stops at the comma, end differs from v + len, and the 1 read so far is not
        // taken.
        if (Plain) {
            int len = 0;
            const char* v = r.Q->Store().ValueOf(data, Stored, len);
            if (len == 0 && Stored >= 0)
                return 0;
            double d = 0;
            if (len > 0) {
                const auto [end, ec] = std::from_chars(v, v + len, d);
                if (ec == std::errc() && end == v + len)
                    return d;
            }
        }
        return r.Q->ValueAt(row, Slot).toDouble();
    }
};

// The summed fields, then the lowest and highest deal price.
constexpr size_t kFigures = std::size(kSummed) + 2;
// Bounds the lists of SharedFields, the longest of which has 13 names. Raise it before making a
// list longer than 16, because SharedMixed is a fixed array and the assertion in TAccumulator
// works in debug builds only.
constexpr size_t kMaxShared = 16;

// The group values of deal rows: sums, extremes, the row heading the shared values and which
// of them differ within the group.
struct TGroup {
    double Sums[std::size(kSummed)] = {};
    double Min = 0, Max = 0;
    // Stays -1 until a row is added. A summary may be made only from a group that has a head,
    // because its shared values are read from that row.
    int Head = -1;
    // The store's row of Head. TSummary::Fill still reads through it, so the head row has to
    // remain in the store until the summaries are written.
    TRowDataInfo* HeadData = nullptr;
    std::array<bool, kMaxShared> SharedMixed{};
};

// The slots a grouping reads, found once a grouping.
struct TGroupFields {
    TGroupFields(const TRow& r, const std::vector<const char*>& shared) : Shared(shared)
    {
        for (size_t i = 0; i < std::size(kSummed); ++i)
            Figures[i] = TNumber(r, kSummed[i]);
        // The extremes take the two places after the sums. TAccumulator::Add, TSummary::Value and
        // TSummary::Fill count on kFigures - 2 being the lowest and kFigures - 1 the highest
        // price.
        Figures[kFigures - 2] = TNumber(r, "min_deal_price");
        Figures[kFigures - 1] = TNumber(r, "max_deal_price");
        for (const char* f : shared) {
            SharedSlots.push_back(r.I(f));
            SharedStored.push_back(r.Stored(f));
            SharedText.push_back(IsTextField(f));
        }
    }
    // A reference, not a copy: the list passed in must outlive this object, as the static lists of
    // SharedFields do.
    const std::vector<const char*>& Shared;
    TNumber Figures[kFigures];
    std::vector<int> SharedSlots, SharedStored;
    std::vector<bool> SharedText;
    // A row's figures, read once for every group it counts in.
    void Read(const TRow& r, int row, TRowDataInfo* data, double* out) const
    {
        for (size_t i = 0; i < kFigures; ++i)
            out[i] = Figures[i].Read(r, row, data);
    }
};

// The group values of rows added in their order; the first row added heads the shared values.
class TAccumulator {
public:
    TAccumulator(const TRow& r, const TGroupFields& f) : r_(r), f_(f)
    {
        Q_ASSERT(f.Shared.size() <= kMaxShared);
        headText_.resize(f.Shared.size());
    }
    void Add(int row, TRowDataInfo* data, const double* figures)
    {
        for (size_t i = 0; i < std::size(kSummed); ++i)
            g_.Sums[i] += figures[i];
        const double lo = figures[kFigures - 2], hi = figures[kFigures - 1];
        // The first row supplies the extremes itself and skips the comparisons. With prices of
        // 10.2 and 10.5, starting from the initial 0 would leave the lowest price at 0.
        if (g_.Head < 0) {
            g_.Head = row;
            g_.HeadData = data;
            g_.Min = lo;
            g_.Max = hi;
            return;
        }
        if (FloatGreater(g_.Min, lo))
            g_.Min = lo;
        if (FloatLess(g_.Max, hi))
            g_.Max = hi;
        // The same stored bytes are the same value; other bytes are compared as values.
        for (size_t i = 0; i < f_.Shared.size(); ++i)
            if (!g_.SharedMixed[i] && r_.Raw(data, f_.SharedStored[i]) != r_.Raw(g_.HeadData, f_.SharedStored[i]) &&
                r_.Q->TextAt(row, f_.SharedSlots[i]) != HeadText(i))
                g_.SharedMixed[i] = true;
    }
    const TGroup& Result() const { return g_; }

private:
    // The head row's text is decoded only once some row has other bytes in that field, and is then
    // kept. A group whose bytes all agree decodes nothing here.
    const QString& HeadText(size_t i)
    {
        if (!headText_[i])
            headText_[i] = r_.Q->TextAt(g_.Head, f_.SharedSlots[i]);
        return *headText_[i];
    }
    const TRow& r_;
    const TGroupFields& f_;
    TGroup g_;
    std::vector<std::optional<QString>> headText_;
};

// Rows First to Last (0-based).
TGroup Accumulate(const TRow& r, int First, int Last, const TGroupFields& Fields)
{
    // Both ends are included. First must not lie after Last, or the result would have no head row.
    TAccumulator a(r, Fields);
    double figures[kFigures];
    for (int row = First; row <= Last; ++row) {
        TRowDataInfo* data = r.Q->Store().GetRowData(row);
        Fields.Read(r, row, data, figures);
        a.Add(row, data, figures);
    }
    return a.Result();
}

// A summary row: its group's values and the few set over them, by field slot; all of them go
// into the rows in one pass at the end, before the 0-based row Before as the rows stood.
struct TSummary {
    // Only the group is copied. The row reader and the field slots are held by pointer and must
    // live until Fill has run.
    TSummary(const TRow& r, const TGroupFields& f, const TGroup& g) : R(&r), Fields(&f), G(g) { Values.reserve(10); }
    const TRow* R;
    const TGroupFields* Fields;
    TGroup G;
    int Before = 0;
    std::vector<std::pair<int, QVariant>> Values;
    void Set(const char* name, const QVariant& v)
    {
        // A second value for the same slot replaces the first. An account summary relies on this:
        // MakeSummary gives it layer 1 and GroupRealDeals then sets 2.
        const int slot = R->I(name);
        for (auto& [n, x] : Values)
            if (n == slot) {
                x = v;
                return;
            }
        Values.emplace_back(slot, v);
    }
    QVariant Value(const char* name) const
    {
        // The order of the look-ups is the order of precedence: a value set by hand, then a sum or
        // extreme, then a shared value. A field found in none of them gives an invalid QVariant,
        // which Get returns as empty text and GetD as 0.
        const int slot = R->I(name);
        for (const auto& [n, x] : Values)
            if (n == slot)
                return x;
        for (size_t i = 0; i < kFigures; ++i)
            if (Fields->Figures[i].Slot == slot)
                return i < std::size(kSummed) ? G.Sums[i] : i == kFigures - 2 ? G.Min : G.Max;
        for (size_t i = 0; i < Fields->Shared.size(); ++i)
            if (Fields->SharedSlots[i] == slot) {
                if (G.SharedMixed[i])
                    return Fields->SharedText[i] ? QVariant(u"-1"_qs) : QVariant(-1);
                return R->Q->TextAt(G.Head, slot);
            }
        return QVariant();
    }
    QString Get(const char* name) const { return Value(name).toString(); }
    double GetD(const char* name) const { return Value(name).toDouble(); }
    // The row's texts: figures written, shared values as the heading row stores them.
    void Fill(TKwRowTexts& row) const
    {
        // Keeps the precedence of Value through the order of writing: values set by hand come
        // last. For key 6 the group head's l_fund_id of -1 is thus written after the account
        // shared by its rows.
        for (size_t i = 0; i < kFigures; ++i)
            row.Set(Fields->Figures[i].Slot, i < std::size(kSummed) ? G.Sums[i] : i == kFigures - 2 ? G.Min : G.Max);
        for (size_t i = 0; i < Fields->Shared.size(); ++i)
            row.SetStored(Fields->SharedSlots[i],
                          G.SharedMixed[i] ? QByteArrayView("-1") : R->Raw(G.HeadData, Fields->SharedStored[i]));
        for (const auto& [slot, value] : Values)
            row.Set(slot, value);
    }
};

TSummary MakeSummary(const TRow& Row, const TGroupFields& Fields, int Before, const TGroup& g, double Multiplier)
{
    TSummary r(Row, Fields, g);
    r.Before = Before;
    const double amount = g.Sums[0], balance = g.Sums[1];
    // The balance is spread over the quantity times the contract multiplier: 2 lots with a
    // multiplier of 300 and a balance of 2,400,000 give 2,400,000 / 600 = 4,000. A multiplier of 0
    // or below counts as 1, and 0 is the default when there is nothing to divide by.
    r.Set("en_avg_dealprice", DivideOrDefault(0, amount * (Multiplier > 0 ? Multiplier : 1), balance));
    // Marks a row made here; fetched deals carry 0. The grid's footer uses the mark to leave
    // summaries out of its totals.
    r.Set("b_insert", 1);
    r.Set("l_layer_num", 1);
    return r;
}

// The reference look-ups of one walk over the rows, each key asked once: the caches do not
// change while the rows are walked, and a walk over 100,000 deals meets few securities,
// directions and accounts.
// The value kept for the key, made the first time it is asked for.
template <class V, class Make>
V Remembered(QHash<QString, V>& Known, const QString& Key, Make&& make)
{
    // Presence of the key decides, not the value found, so an empty name or a face value of 0 is
    // remembered as well and not asked for again.
    auto it = Known.constFind(Key);
    if (it == Known.cend())
        it = Known.insert(Key, make());
    return *it;
}

// Make one for each walk: its answers are not refreshed while it lives. It refers to the look-ups
// it was given, so they have to outlive it.
class TWalkCaches {
public:
    explicit TWalkCaches(const TRealDealCaches& c) : c_(c) { }
    bool IsBuying(const QString& Market, const QString& Direction)
    {
        // The joining character keeps the pairs apart: market "1" with direction "23" and market
        // "12" with direction "3" would otherwise share the key "123".
        return Remembered(buying_, Market + QChar(0x02) + Direction, [&] { return c_.IsBuying(Market, Direction); });
    }
    double FaceValue(const QString& Code, const QString& Market)
    {
        return Remembered(faces_, Code + QChar(0x02) + Market, [&] { return c_.FaceValue(Code, Market); });
    }
    bool Bond(const QString& Code, double& Interest, QString& NetPrice)
    {
        // The answer and its two values are kept together, a "no" included. Interest and NetPrice
        // are written only for a bond; otherwise the caller's variables keep what they held.
        const TBond b = Remembered(bonds_, Code, [&] {
            TBond made;
            made.Is = c_.Bond(Code, made.Interest, made.NetPrice);
            return made;
        });
        if (b.Is) {
            Interest = b.Interest;
            NetPrice = b.NetPrice;
        }
        return b.Is;
    }
    QString FundName(const QString& Fund)
    {
        // FundName and Multiplier may be left unset, which gives an empty name and a multiplier of
        // 1. The other three look-ups are called without such a test, so whoever fills a
        // TRealDealCaches must supply them.
        return c_.FundName ? Remembered(funds_, Fund, [&] { return c_.FundName(Fund); }) : QString();
    }
    double Multiplier(const QString& Code)
    {
        return c_.Multiplier ? Remembered(multipliers_, Code, [&] { return c_.Multiplier(Code); }) : 1.0;
    }

private:
    struct TBond {
        bool Is = false;
        double Interest = 0;
        QString NetPrice;
    };
    const TRealDealCaches& c_;
    QHash<QString, bool> buying_;
    QHash<QString, double> faces_, multipliers_;
    QHash<QString, TBond> bonds_;
    QHash<QString, QString> funds_;
};

QString FundCaption(TWalkCaches& Caches, const QString& Fund)
{
    // Gives the account number with its name in brackets, and "1001[]" when the look-up has no
    // name for account 1001.
    return Fund + QLatin1Char('[') + Caches.FundName(Fund) + QLatin1Char(']');
}

}  // namespace

// ---- the reference caches -----------------------------------------------------------------

TRealDealCaches TRealDealCaches::FromMemStore()
{
    TRealDealCaches c;
    // The store reference is made inside the call, here and in the look-ups below, so it does not
    // outlive a single look-up.
    c.Multiplier = [](const QString& code) {
        TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
        const RFuturesinfo* f = futures->GetFutures(code);
        // An unknown contract or a multiple not above 0 gives 1, which leaves a quantity unchanged
        // when multiplied.
        return f && f->Multiple > 0 ? double(f->Multiple) : 1.0;
    };
    c.FaceValue = [](const QString& code, const QString& market) {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        const RStockinfo* s = stocks->GetStock(code);
        if (!s)
            return 0.0;
        TMemStoreRef<IStockType> types("StockType");
        // The face value depends on market and security type; without a market the security's own
        // one is used. An unknown security or type gives 0, which DeriveRealDealRows reads as
        // "keep the fetched balance".
        const RStocktype* t = types->GetStockType(market.isEmpty() ? Text(s->Market) : market, Text(s->StockType));
        return t ? double(t->FaceValue) : 0.0;
    };
    c.Bond = [](const QString& code, double& interest, QString& netPrice) {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        const RStockinfo* s = stocks->GetStock(code);
        // Asset class 3 alone decides whether the security is a bond. One without a property
        // record still counts as a bond, with an interest of 0 and an empty net price flag.
        if (!s || Text(s->AssetClass) != QLatin1String("3"))
            return false;
        TMemStoreRef<IBondproperty> bonds("Bondproperty");
        const RBondproperty* b = bonds->GetBondProperty(code);
        interest = b ? b->Interest : 0;
        netPrice = b ? Text(b->NetPrice) : QString();
        return true;
    };
    // The leading :: is needed: inside this member function a plain FundName would mean the
    // struct's own member.
    c.FundName = [](const QString& fund) { return ::FundName(fund, TNameFallback::Empty); };
    c.IsBuying = [](const QString& market, const QString& direction) { return IsBuyingDirection(market, direction); };
    return c;
}

QString RealDealOrderClause(int Key)
{
    // The leading sort fields must be the group key of the dimension, because GroupRealDeals joins
    // only rows that stand next to each other. Key 6 also sorts by account, which its inner
    // account runs need. Change a clause here only together with the key built there.
    switch (Key) {
    case 2:
        return QStringLiteral(" order by trd.l_entrust_serial_no desc, trd.l_realdeal_serial_no desc");
    case 3:
        return QStringLiteral(" order by trd.vc_inter_code asc");
    case 4:
        return QStringLiteral(" order by trd.vc_inter_code asc, trd.c_entrust_direction ");
    case 5:
        return QStringLiteral(" order by trd.l_daily_instruction_no desc, trd.l_index_daily_modify desc, "
                              "trd.l_realdeal_serial_no desc");
    case 6:
        return QStringLiteral(" order by trd.vc_inter_code asc, trd.c_entrust_direction, trd.l_fund_id ");
    default:
        return QStringLiteral(" order by trd.l_realdeal_serial_no desc");
    }
}

QString RealDealExtraCondition(int Key)
{
    // Deals without an instruction are kept out for key 5, where they would otherwise all gather
    // under the number 0. The separator closes this part of the condition.
    return Key == 5 ? QStringLiteral("l_daily_instruction_no > 0 ") + kSep : QString();
}

// ---- derived values and summary rows --------------------------------------------------------

namespace {

// The clearing amount of a row of one direction: balance and fee by the buying direction, 0
// for "T" and "U"; none for a row without a direction or of mixed ones.
template <class Lookups>
std::optional<double> Clearing(const QString& Direction, const QString& Market, double Balance, double Fee, Lookups& Caches)
{
    if (Direction.isEmpty() || Mixed(Direction))
        return std::nullopt;
    if (Direction == QLatin1String("T") || Direction == QLatin1String("U"))
        return 0.0;
    // A balance of 1,000 with a fee of 5 clears at 1,005 when buying and at 995 otherwise.
    return Caches.IsBuying(Market, Direction) ? Balance + Fee : Balance - Fee;
}

// Works on anything with Get, GetD and Set: the dataset's current row through TRow, or a TSummary
// that is not in the rows yet. Without a single direction the field is left as it was.
template <class Row, class Lookups>
void ClearBalance(Row& r, Lookups& Caches)
{
    const std::optional<double> clearing = Clearing(r.Get("c_entrust_direction"), r.Get("c_market_no"),
                                                    r.GetD("en_deal_balance"), r.GetD("en_fee_total"), Caches);
    if (clearing)
        r.Set("en_clear_balance", *clearing);
}

}  // namespace

void CalcRealDealClearBalance(TKwDataSet* Deals, const TRealDealCaches& Caches)
{
    // Only the current row is worked out, so the look-ups are used directly, without the memory of
    // a TWalkCaches.
    const TRow r(Deals);
    ClearBalance(r, Caches);
}

void DeriveRealDealRows(TKwDataSet* Deals, int Key, const TRealDealCaches& Caches)
{
    // Has to run on the freshly fetched deals, before GroupRealDeals: the summaries add up the
    // balances and clearing amounts written here, and each row is marked as a deal, which would be
    // wrong for a summary row.
    const TRow r(Deals);
    TWalkCaches walk(Caches);
    TKwDBList& store = Deals->Store();
    const int codeSlot = r.I("vc_inter_code"), marketSlot = r.I("c_market_no"), directionSlot = r.I("c_entrust_direction");
    const int codeStored = r.Stored("vc_inter_code"), marketStored = r.Stored("c_market_no"),
              directionStored = r.Stored("c_entrust_direction");
    const TNumber amountOf(r, "l_deal_amount"), balanceOf(r, "en_deal_balance"), feeOf(r, "en_fee_total"),
        ownClearOf(r, "en_clear_balance");
    const int balanceSlot = r.I("en_deal_balance"), clearSlot = r.I("en_clear_balance"), layerSlot = r.I("l_layer_num"),
              insertSlot = r.I("b_insert"), netSlot = r.I("en_clear_balance_net"), fullSlot = r.I("en_clear_balance_full"),
              totalSlot = r.I("en_realdeal_bond_interest"), netPriceSlot = r.I("c_net_price"),
              interestSlot = r.I("en_bond_interest");
    // What a row's security, market and direction make of it, worked out once for each three.
    struct TTraits {
        double Face = 0;              // a repo's face value; 0 keeps the balance
        std::optional<int> Clearing;  // none keeps the row's own; 0 for "T" and "U", 1 adds the fee, -1 takes it off
        bool Bond = false, NetPriced = false;
        double Interest = 0;
        QByteArray NetPrice;
    };
    // Keyed by the stored bytes, so texts are decoded and references asked only for a combination
    // not met before in this walk.
    TKwStoredTextMemo<TTraits> traitsOf;
    std::string key;
    // Deals stand on layer 2 below their group, for key 6 on layer 3 below group and account.
    // GroupRealDeals later lifts a deal that is alone. For key 1 the number has no effect, since
    // BuildTree makes each row a top node.
    const int layer = Key == 6 ? 3 : 2;
    // Every row at once: an edit and post of each would convert and check every field each time.
    Deals->ModifyRows([&](int row, TKwRowTexts& out) {
        TRowDataInfo* data = store.GetRowData(row);
        // The buffer is reused from row to row. A separator follows each part, so that code "A"
        // with market "B1" does not give the same key as code "AB" with market "1".
        key.clear();
        for (int stored : {codeStored, marketStored, directionStored}) {
            const QByteArrayView v = r.Raw(data, stored);
            key.append(v.data(), size_t(v.size())).push_back(rowpacket::kSep);
        }
        const TTraits& t = traitsOf.Of(QByteArrayView(key), [&] {
            TTraits made;
            const QString code = Deals->TextAt(row, codeSlot), market = Deals->TextAt(row, marketSlot),
                          direction = Deals->TextAt(row, directionSlot);
            // Only directions 5 and 6 ask for a face value. A negative one is raised to 0 and so
            // keeps the fetched balance too.
            if (direction == QLatin1String("5") || direction == QLatin1String("6"))
                made.Face = qMax(0.0, walk.FaceValue(code, market));
            // The clearing of no balance and a fee of 1 is the fee's sign.
            if (const std::optional<double> sign = Clearing(direction, market, 0, 1, walk))
                made.Clearing = int(*sign);
            QString netPrice;
            made.Bond = walk.Bond(code, made.Interest, netPrice);
            // Encoded once here because SetStored below takes stored bytes, not text.
            made.NetPrice = GbkEncode(netPrice);
            made.NetPriced = netPrice == QLatin1String("1");
            return made;
        });
        const double amount = amountOf.Read(r, row, data);
        double balance = balanceOf.Read(r, row, data);
        // Must come before the clearing amount, which starts from this balance: a quantity of 10
        // at a face value of 100 gives 1,000, and the fee is then added to or taken from that.
        if (t.Face > 0) {
            balance = amount * t.Face;
            out.Set(balanceSlot, balance);
        }
        double clear = 0;
        if (t.Clearing) {
            const double fee = feeOf.Read(r, row, data);
            clear = *t.Clearing == 0 ? 0.0 : *t.Clearing > 0 ? balance + fee : balance - fee;
            out.Set(clearSlot, clear);
        } else {
            // Without a direction nothing can be worked out, so the fetched clearing amount stays
            // and is passed on to the net and full figures below.
            clear = ownClearOf.Read(r, row, data);
        }
        out.Set(layerSlot, layer);
        out.Set(insertSlot, 0);
        if (!t.Bond) {
            out.Set(netSlot, clear);
            out.Set(fullSlot, clear);
            out.Set(totalSlot, 0.0);
        } else {
            // The quantity is cut to a whole number first: 10.7 at an interest of 0.5 gives 10 *
            // 0.5 = 5.
            const double total = double(qint64(amount)) * t.Interest;
            out.SetStored(netPriceSlot, t.NetPrice);
            out.Set(interestSlot, t.Interest);
            // The clearing amount of a net-priced bond does not hold the interest, so it is added
            // for the full figure; otherwise it is taken off for the net one. With an amount of
            // 1,000 and interest of 20, the first case gives net 1,000 and full 1,020, the second
            // net 980 and full 1,000.
            out.Set(netSlot, t.NetPriced ? clear : clear - total);
            out.Set(fullSlot, t.NetPriced ? clear + total : clear);
            out.Set(totalSlot, total);
        }
    });
}

void GroupRealDeals(TKwDataSet* Deals, int Key, const TRealDealCaches& Caches)
{
    // Works in three stages: find the groups, rewrite deals that stand alone, insert the
    // summaries. No row is added or moved while groups are being found, so the row numbers noted
    // on the way still fit at the insertion, which has to stay last.
    TWalkCaches walk(Caches);
    // Stands before the early return, so filtering is also off for single deals and for an empty
    // answer.
    Deals->SetFiltered(false);
    if (Key < 2 || Key > 6 || !Deals->Active() || Deals->IsEmpty())
        return;
    const TRow r(Deals);
    const auto key = [&](int row) -> QString {
        switch (Key) {
        case 2:
            return r.S(row, "l_entrust_serial_no");
        case 3:
            return r.S(row, "vc_inter_code");
        case 5:
            return r.S(row, "l_daily_instruction_no");
        default:
            // Keys 4 and 6 group alike at this level; key 6 splits its groups by account
            // afterwards.
            return r.S(row, "vc_inter_code") + QChar(0x02) + r.S(row, "c_entrust_direction");
        }
    };
    // Rows of one group mostly hold the same bytes: those are the same key without a text.
    std::vector<int> keyStored;
    // Must name the same fields as the key above. If the two differed, equal bytes could join rows
    // whose keys are not equal.
    for (const char* f : Key == 2   ? std::vector<const char*>{"l_entrust_serial_no"}
                         : Key == 3 ? std::vector<const char*>{"vc_inter_code"}
                         : Key == 5 ? std::vector<const char*>{"l_daily_instruction_no"}
                                    : std::vector<const char*>{"vc_inter_code", "c_entrust_direction"})
        keyStored.push_back(r.Stored(f));
    TKwDBList& store = Deals->Store();
    const auto sameBytes = [&](int a, int b, const std::vector<int>& columns) {
        TRowDataInfo* x = store.GetRowData(a);
        TRowDataInfo* y = store.GetRowData(b);
        // A column the rows do not store (-1) makes the answer false, and the caller then compares
        // texts.
        for (int c : columns)
            if (c < 0 || r.Raw(x, c) != r.Raw(y, c))
                return false;
        return true;
    };
    // Key 3 gives "name[code]", keys 4 and 6 "code[direction]". Keys 2 and 5 need no caption,
    // because BuildTree labels their nodes with the entrust or instruction number.
    const auto caption = [&](int row) -> QString {
        if (Key == 3)
            return r.S(row, "vc_stock_name") + QLatin1Char('[') + r.S(row, "vc_report_code") + QLatin1Char(']');
        if (Key == 4 || Key == 6)
            return r.S(row, "vc_report_code") + QLatin1Char('[') + r.S(row, "vc_entrustdir_name") + QLatin1Char(']');
        return QString();
    };
    // A deal alone in its group (or account) takes the group's layer and caption; all of them
    // change in one pass once the groups are known.
    std::vector<std::pair<int, QString>> alone(size_t(Deals->RecordCount()), {0, QString()});
    bool anyAlone = false;
    const auto setRow = [&](int row, int layer, const QString& text) {
        alone[size_t(row)] = {layer, text};
        anyAlone = true;
    };
    const TGroupFields shared(r, SharedFields(Key));
    const std::vector<int> fundStored{r.Stored("l_fund_id")};
    QHash<QString, QString> fundCaptions;
    // Groups are found from the last row up; each group's summaries in their order, the
    // groups one after another from the last group to the first.
    std::vector<TSummary> made;
    // Where each group begins in made. The final step uses it to turn the order of the groups
    // round while keeping the order inside each one.
    std::vector<size_t> groupStarts;
    int last = Deals->RecordCount() - 1;
    while (last >= 0) {
        std::optional<QString> lastKey;
        // Decodes the key of the group's last row at most once, and not at all when bytes settle
        // every comparison and no summary needs the text.
        const auto k = [&]() -> const QString& {
            if (!lastKey)
                lastKey = key(last);
            return *lastKey;
        };
        // Moves up while the row above has the same key. For rows with keys A, A, B the first
        // round finds B alone in row 2, the second finds rows 0 to 1 as a group.
        int first = last;
        while (first > 0 && (sameBytes(first - 1, last, keyStored) || key(first - 1) == k()))
            --first;
        const QString groupCaption = caption(first);
        if (first == last) {
            // A single deal gets no summary above it; it moves up to layer 1 itself. For key 6 the
            // account level is left out as well.
            setRow(first, 1, groupCaption);
            last = first - 1;
            continue;
        }
        const QString code = r.S(first, "vc_inter_code"), report = r.S(first, "vc_report_code");
        const double multiplier = Key == 4 || Key == 6 ? walk.Multiplier(code) : 1;
        groupStarts.push_back(made.size());
        if (Key != 6) {
            const TGroup all = Accumulate(r, first, last, shared);
            TSummary& s = made.emplace_back(MakeSummary(r, shared, first, all, multiplier));
            // The grouping fields are missing from the shared lists, so they would stay empty in
            // the summary if they were not set here.
            if (Key == 2)
                s.Set("l_entrust_serial_no", k());
            if (Key == 5)
                s.Set("l_daily_instruction_no", k());
            if (Key == 3 || Key == 4) {
                s.Set("vc_inter_code", code);
                s.Set("vc_report_code", report);
                s.Set("vc_layer_caption", groupCaption);
            }
            // Reads balance and fee back through the summary, so the amount follows from the
            // group's totals and comes after all values it needs are in place.
            ClearBalance(s, walk);
            last = first - 1;
            continue;
        }
        // Account runs inside the group, from the last; the group's summary heads them.
        struct TRun {
            // Both row numbers are included, so Start equals End for an account with one deal.
            int Start, End;
            QString Fund;
        };
        std::vector<TRun> runs;
        // The same search one level down, bounded by first. The runs are found from the bottom, so
        // runs[0] is the last account of the group.
        for (int end = last; end >= first;) {
            int start = end;
            const QString fund = r.S(end, "l_fund_id");
            while (start > first && (sameBytes(start - 1, end, fundStored) || r.S(start - 1, "l_fund_id") == fund))
                --start;
            runs.push_back({start, end, fund});
            end = start - 1;
        }
        // One pass from the first row adds each row to the group and to its account, each in
        // the order of its rows, reading its figures once.
        TAccumulator all(r, shared);
        std::vector<TGroup> runGroups(runs.size());
        double figures[kFigures];
        // Counting k down visits the accounts from the top, so rows are added in their own order
        // and the group's head is its first row.
        for (size_t k = runs.size(); k-- > 0;) {
            TAccumulator account(r, shared);
            for (int row = runs[k].Start; row <= runs[k].End; ++row) {
                TRowDataInfo* data = store.GetRowData(row);
                shared.Read(r, row, data, figures);
                all.Add(row, data, figures);
                // A single deal needs no account totals. Its entry in runGroups stays without a
                // head row and is not used below.
                if (runs[k].Start != runs[k].End)
                    account.Add(row, data, figures);
            }
            runGroups[k] = account.Result();
        }
        // This reference must not be used after the next emplace_back, which may move the vector's
        // elements. The head is therefore completed before any account is added.
        TSummary& head = made.emplace_back(MakeSummary(r, shared, first, all.Result(), multiplier));
        head.Set("vc_inter_code", code);
        head.Set("vc_report_code", report);
        // The head stands above the account level, so it names no account even when all its deals
        // belong to one. FillDisplayNames turns the -1 into an empty name.
        head.Set("l_fund_id", -1);
        head.Set("vc_layer_caption", groupCaption);
        ClearBalance(head, walk);
        // The group's head is already in made; the reversal below starts behind it, so the head
        // stays in front of its accounts.
        const size_t accountsFrom = made.size();
        for (size_t k = 0; k < runs.size(); ++k) {
            const TRun& run = runs[k];
            const QString fundCaption = Remembered(fundCaptions, run.Fund, [&] { return FundCaption(walk, run.Fund); });
            if (run.Start == run.End) {
                // A deal alone in its account stands on the account's layer itself and takes the
                // account's caption, so no summary is made for it.
                setRow(run.Start, 2, fundCaption);
            } else {
                TSummary& s = made.emplace_back(MakeSummary(r, shared, run.Start, runGroups[k], multiplier));
                s.Set("vc_inter_code", code);
                s.Set("vc_report_code", report);
                s.Set("vc_layer_caption", fundCaption);
                s.Set("l_layer_num", 2);
                ClearBalance(s, walk);
            }
        }
        // The accounts were found from the last: they stand in the order of their rows.
        std::reverse(made.begin() + std::ptrdiff_t(accountsFrom), made.end());
        last = first - 1;
    }
    if (anyAlone) {
        const int layerSlot = r.I("l_layer_num"), captionSlot = r.I("vc_layer_caption");
        Deals->ModifyRows([&](int row, TKwRowTexts& out) {
            const auto& [layer, text] = alone[size_t(row)];
            // Layer 0 is the initial entry: the row belongs to a group and keeps the layer it got
            // when it was derived.
            if (layer == 0)
                return;
            out.Set(layerSlot, layer);
            // Captions are empty for keys 2 and 5; the field then stays untouched.
            if (!text.isEmpty())
                out.Set(captionSlot, text);
        });
    }
    if (made.empty())
        return;
    // The summary rows go in at once: inserting each would shift every row after it.
    std::vector<const TSummary*> summaries;
    summaries.reserve(made.size());
    groupStarts.push_back(made.size());
    // Groups found as C, B, A go out as A, B, C, each with its head first and its accounts after
    // it.
    for (size_t g = groupStarts.size() - 1; g-- > 0;)
        for (size_t i = groupStarts[g]; i < groupStarts[g + 1]; ++i)
            summaries.push_back(&made[i]);
    // Numbers may repeat: for key 6 the group head and the summary of its first account can both
    // name the group's first row. The head stands earlier in the list.
    std::vector<int> before;
    before.reserve(summaries.size());
    for (const TSummary* s : summaries)
        before.push_back(s->Before);
    Deals->InsertRows(before, [&](int i, TKwRowTexts& row) { summaries[size_t(i)]->Fill(row); });
}

// ---- the window ----------------------------------------------------------------------------

TfrmRealDeal::TfrmRealDeal(QWidget* owner) : TfrmUnitQueryBase(owner, 1, QStringLiteral("TfrmRealDeal"))
{
    // The order matters: FormCreate fills the dimension picker, hides columns and puts the pager
    // on a panel, which needs what setupUi has made.
    setupUi();
    FormCreate();
}

TfrmRealDeal::~TfrmRealDeal()
{
    // Uses the LayoutName held at closing. The service charge window extends that name after
    // construction and so saves a layout of its own.
    SaveLayoutAndClose(LayoutName);
}

void TfrmRealDeal::setupUi()
{
    setObjectName(QStringLiteral("frmRealDeal"));
    SetCaption(QStringLiteral("成交查询"));
    // Hidden until a dimension that groups by security is chosen, see bcShowModelChange.
    bcstckcdQuery->hide();
    btnShowLog = new QPushButton(QStringLiteral("ShowLog"), pnl1);
    btnShowLog->setObjectName(QStringLiteral("btnShowLog"));
    btnShowLog->hide();
    if (auto* bar = static_cast<QBoxLayout*>(pnl1->layout())) {
        bar->addWidget(btnShowLog);
        // A spacer of no width right before the code picker, widened by PlaceCodePicker when
        // needed. It belongs to the layout once inserted.
        codeGap_ = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        bar->insertSpacerItem(bar->indexOf(bcstckcdQuery), codeGap_);
    }
    pnlTmp = new QWidget(this);
    pnlTmp->setObjectName(QStringLiteral("pnlTmp"));
    pnlTmp->setGeometry(0, 0, 1, 1);
    pnlTmp->setFocusPolicy(Qt::StrongFocus);

    auto* footer = static_cast<QBoxLayout*>(pnlFooter->layout());
    pnlParam = new QWidget(pnlFooter);
    pnlParam->setObjectName(QStringLiteral("pnlParam"));
    sbSetParam = new QToolButton(pnlParam);
    sbSetParam->setObjectName(QStringLiteral("sbSetParam"));
    sbSetParam->setText(QStringLiteral("参数定制"));
    sbSetParam->adjustSize();
    pnlParam->setFixedWidth(sbSetParam->width());
    pnlPageInfo = new QWidget(pnlFooter);
    pnlPageInfo->setObjectName(QStringLiteral("pnlPageInfo"));
    footer->addWidget(pnlParam);
    footer->addWidget(pnlPageInfo, 1);
    txtPageInfoCount = new QLabel(QStringLiteral("0 (笔)"), pnlPageInfo);
    txtPageInfoCount->setObjectName(QStringLiteral("txtPageInfoCount"));
    btnShowMode = new QToolButton(pnlPageInfo);
    btnShowMode->setObjectName(QStringLiteral("btnShowMode"));
    btnShowMode->setText(QStringLiteral("显示全部"));
    btnShowMode->hide();

    TDBGridEhFeatures* features = TDBGridEhFeatures::Of(DBGridEh1);
    AddQueryColumns(kColumns, {"l_deal_amount", "en_deal_balance", "en_fee_qt", "en_fee_yj", "en_fee_yh", "en_fee_gh",
                               "en_clear_balance_net", "en_clear_balance_full", "en_realdeal_bond_interest", "en_fee_jy",
                               "en_fee_js", "en_fee_zg", "en_fee_js2", "en_fee_jg"});
    // Two fields without a grid column that the clearing calculation reads. The first letter picks
    // the type: c_market_no becomes text of length 10, en_fee_total a float.
    for (const char* name : {"c_market_no", "en_fee_total"})
        kwqrybase->AddField(QString::fromLatin1(name), name[0] == 'c' ? kS : kF, name[0] == 'c' ? 10 : 0);
    kwtrqrybasetheLayerField->DisplayLabel = QStringLiteral("成交序号");
    kwtrqrybase->SetBeginBuildTree([this](TDBTreeNode* root) { BuildTree(root); });
    kwtrqrybase->SetOnGetFieldGroupType([](const QString& name, TColFieldGroupType& type) {
        static const QStringList summed{u"EN_DEAL_BALANCE"_qs,
                                        u"L_DEAL_AMOUNT"_qs,
                                        u"EN_FEE_YJ"_qs,
                                        u"EN_FEE_QT"_qs,
                                        u"EN_FEE_YH"_qs,
                                        u"EN_FEE_GH"_qs,
                                        u"EN_FEE_JY"_qs,
                                        u"EN_FEE_JS"_qs,
                                        u"EN_FEE_ZG"_qs,
                                        u"EN_FEE_JS2"_qs,
                                        u"EN_FEE_JG"_qs,
                                        u"EN_CLEAR_BALANCE_NET"_qs,
                                        u"EN_CLEAR_BALANCE_FULL"_qs,
                                        u"EN_REALDEAL_BOND_INTEREST"_qs};
        if (summed.contains(name.toUpper()))
            type = gtSum;
    });
    const auto field = [this](const char* name) -> TjwTreeField& {
        return kwtrqrybase->FieldByName(QString::fromLatin1(name));
    };
    field("l_date").OnGetText = [](int, const QString& own) {
        // A summary over several days carries -1 here, and a missing date may be 0; both are shown
        // blank rather than formatted as a date.
        return own.isEmpty() || Mixed(own) || own == QLatin1String("0") ? QString() : FormatIntDateText(own);
    };
    field("l_business_time").OnGetText = [](int, const QString& own) {
        return own.isEmpty() || Mixed(own) || own == QLatin1String("0") ? QString() : FormatIntTimeText(own);
    };
    for (const char* name : {"vc_report_code", "vc_stock_name", "vc_entrustdir_name", "vc_operator_name", "l_operator_no",
                             "l_realdeal_serial_no", "l_entrust_serial_no", "l_daily_instruction_no"})
        field(name).OnGetText = [](int, const QString& own) { return Mixed(own) ? QString() : own; };
    // Prices by the security's tick; a group of several securities keeps the column's mask.
    for (const char* name : {"en_avg_dealprice", "min_deal_price", "max_deal_price"}) {
        const QString mask = field(name).DisplayFormat;
        field(name).OnGetText = [this, mask](int row, const QString& own) {
            const double v = QString(own).remove(QLatin1Char(',')).toDouble();
            if (own.isEmpty() || FloatEqual(v, -1))
                return QString();
            const TjwTreeField* code = kwtrqrybase->FindField(QStringLiteral("vc_inter_code"));
            const QString interCode = code ? kwtrqrybase->TextAt(row, code->Index).trimmed() : QString();
            // Without one clear security the decimals become -1, which selects the column's own
            // mask below.
            const int decimals = interCode.isEmpty() || Mixed(interCode) ? -1 : StockPriceDecimals(interCode);
            if (decimals < 0)
                return FormatFloatMask(v, mask.isEmpty() ? QStringLiteral("#,##0.0000") : mask);
            // 3 decimals give the mask "#,##0.000", none gives "#,##0" without a trailing point.
            return FormatFloatMask(v, decimals > 0 ? QStringLiteral("#,##0.") + QString(decimals, u'0')
                                                   : QStringLiteral("#,##0"));
        };
    }

    // Selected cells on the panes' colour, the tree column by the tree's own drawing.
    DBGridEh1->setItemDelegate(new TDetailPaneDelegate(this));

    // Totals of the summed columns over the tree's top rows, under the grid.
    AddFooterStrip([this](int logical) {
        // Column 0 is the tree column and has no total; the bounds check also covers columns
        // beyond the fields.
        if (!kwtrqrybase->Active() || kwtrqrybase->IsEmpty() || logical <= 0 || logical >= kwtrqrybase->FieldCount())
            return QString();
        const QString name = kwtrqrybase->Fields(logical).FieldName;
        if (IsField(name, "vc_report_code"))
            return QStringLiteral("共") + QString::number(kwqrybase->RecordCount()) + QStringLiteral("条");
        const TColumnFooter footer = TDBGridEhFeatures::Of(DBGridEh1)->ColumnFooter(name);
        TKwField* f = kwqrybase->FindField(name);
        TKwField* made = kwqrybase->FindField(QStringLiteral("b_insert"));
        if (footer.ValueType != fSum || !f || !made)
            return QString();
        // Adds up the fetched deals and leaves out the rows made by grouping. Deals of 100 and 200
        // below their summary of 300 give 300; counting the summary as well would give 600.
        double sum = 0;
        for (int r = 0; r < kwqrybase->RecordCount(); ++r)
            if (kwqrybase->ValueAt(r, made->Index()).toInt() == 0)
                sum += kwqrybase->ValueAt(r, f->Index()).toDouble();
        return FormatFloatMask(sum, footer.DisplayFormat);
    });
    features->FooterRowCount = 0;

    connect(btnShowMode, &QToolButton::clicked, this, [this] { btnShowModeClick(); });
    connect(sbSetParam, &QToolButton::clicked, this, [this] { sbSetParamClick(); });
    connect(btnShowLog, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(LoadLog); });
    connect(DBGridEh1->header(), &QHeaderView::sectionClicked, this, [this](int c) { dbgrdhbaseTitleClick(c); });
    bcShowModel->OnChange = [this](QObject*) { bcShowModelChange(); };
    bcstckcdQuery->OnValidate = [this](QWidget*, bool&) { bcstckcdQueryValidate(); };
}

void TfrmRealDeal::FormCreate()
{
    Logging = false;
    LoadLog.clear();
    // Asked again at each show and not stored, so a window moved to another screen is measured
    // there. Without a screen the width is 0, which counts as not narrow.
    ScreenWidth = [this] {
        const QScreen* screen = this->screen();
        return screen ? screen->geometry().width() : 0;
    };
    Caches = TRealDealCaches::FromMemStore();
    FillSummaryDimensions();
    ServiceChargeMode = false;
    for (const char* name : {"en_fee_qt", "en_fee_jy", "en_fee_js", "en_fee_zg", "en_fee_js2", "en_fee_jg"})
        SetColumnShown(QString::fromLatin1(name), false, true);
    HideQueryColumns(kColumns);
    CreatePager(pnlPageInfo, [this] { PagerPageChanged(); });
}

void TfrmRealDeal::FillSummaryDimensions()
{
    // The number before the bar is the dimension key that bcShowModelChange reads back. Dimension
    // holds that key less one, so the first item is 0.
    QStringList items{QStringLiteral("1|成交单笔"), QStringLiteral("2|委托"), QStringLiteral("3|证券代码"),
                      QStringLiteral("4|证券代码+委托方向")};
    // The instruction dimension is offered in instruction mode 1 only. The other items keep their
    // numbers when it is missing, so keys 1 to 4 and 6 mean the same in both cases.
    if (InstructionMode == 1)
        items << QStringLiteral("5|指令");
    items << QStringLiteral("6|证券代码+委托方向+账户");
    bcShowModel->SetItems(items);
    bcShowModel->SetValue(QStringLiteral("1"));
    Dimension = 0;
}

void TfrmRealDeal::FormShow()
{
    if (!Shown) {
        Pager->Rebuild();
        sbSetParam->move(0, sbSetParam->y());
    }
    TfrmMainDetailBase::FormShow();
    RestoreQueryLayout(LayoutName);
    // Comes after the saved layout is restored, so that the service charge mode and, below, the
    // account mode have the last word on their columns.
    SetServiceChargeMode(ServiceChargeMode);
    if (AccountMode == 1)
        SetColumnShown(QStringLiteral("vc_asset_name"), false, false);
    else
        SetColumnShown(QStringLiteral("vc_asset_name"), true, true);
    // A 1024-px screen leaves the bar's pickers less room.
    narrowScreen_ = ScreenWidth && ScreenWidth() == 1024;
    bcShowModel->setFixedWidth(narrowScreen_ ? 210 : 230);
    bcstckcdQuery->setFixedWidth(narrowScreen_ ? 220 : 260);
    PlaceCodePicker();
    RestoreDimensionLock();
    // Raised at the end: on the first show StartQuery and PagerPageChanged still turn requests
    // away, so restoring the locked dimension or building the pager cannot start a load.
    Shown = true;
}

void TfrmRealDeal::PlaceCodePicker()
{
    // The bar places its pickers in turn, so the narrower dimension picker already brings the
    // code picker 20 px to the left; its own gap gives the other 10 of a 1024-px screen. The
    // gap goes with the picker, so a hidden one leaves the buttons where they were.
    if (!codeGap_)
        return;
    const int gap = !bcstckcdQuery->isHidden() && !narrowScreen_ ? 10 : 0;
    // An unchanged gap returns early and spares the bar a new layout pass.
    if (codeGap_->sizeHint().width() == gap)
        return;
    // Qt does not lay the bar out again after changeSize alone; the layout has to be invalidated
    // as well.
    codeGap_->changeSize(gap, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    pnl1->layout()->invalidate();
}

void TfrmRealDeal::RestoreDimensionLock()
{
    // A saved dimension that cannot be restored must not keep the window from opening; the error
    // goes to the load log only.
    try {
        if (RestoreLockedPicker(bcShowModel, btnShowModelLock, LockSection))
            bcShowModelChange();
    } catch (const std::exception& e) {
        AddLoadLog(QString::fromUtf8(e.what()));
    }
}

void TfrmRealDeal::SetServiceChargeMode(bool On)
{
    ServiceChargeMode = On;
    SetColumnShown(QStringLiteral("en_fee_qt"), On, On);
    // Holds until the next load, when FinishLoading sets the footer according to whether there are
    // rows.
    TDBGridEhFeatures::Of(DBGridEh1)->FooterRowCount = On ? 1 : 0;
}

void TfrmRealDeal::AddLoadLog(const QString& Text)
{
    // Nothing is collected unless Logging was switched on; FormCreate leaves it off.
    if (!Logging)
        return;
    LoadLog += QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("::::") +
               QString::number(quintptr(QThread::currentThreadId())) + QStringLiteral("::") + Text + QStringLiteral("\r\n");
}

TfrmSearchFormBase* TfrmRealDeal::SearchDialog()
{
    return MadeSearchDialog(SearchForm, QStringLiteral("成交查询条件明细设置"));
}

void TfrmRealDeal::LoadQuery(bool FromDialog)
{
    // New conditions or another dimension make the old page number meaningless, so the load starts
    // at page 1. A plain refresh stays on its page. LoadedDimension is the dimension of the last
    // load that finished, not of the last one chosen.
    if (FromDialog || Dimension != LoadedDimension)
        Pager->Info().CurrentPage = 1;
    RefreshQuery();
}

void TfrmRealDeal::RefreshQuery()
{
    if (Busy)
        return;
    // Lets BeginLoad remember the expanded rows and the cursor, and RestoreViewState bring them
    // back. A page change clears the flag, because the remembered place belongs to other rows.
    Refreshing = true;
    PrepareQuery();
    LoadPage();
}

void TfrmRealDeal::PagerPageChanged()
{
    if (!Shown || Busy || (LoadCounter > 0 && !CanRefreshNow()))
        return;
    // Turning a page ends the view of all rows; otherwise LoadPage would ignore the page number.
    ShowAll = false;
    Refreshing = false;
    PrepareQuery();
    LoadPage();
}

void TfrmRealDeal::PrepareQuery()
{
    // Raises Busy and locks the grid. LoadPage has to follow, since the matching EndLoad is
    // reached through FinishLoading.
    BeginLoad(Shown && Refreshing);
    // Gives the focus a neutral place for the time of the load; EndLoad hands it to the grid.
    pnlTmp->setFocus();
    // As long as the search dialog has not been made, the default choices apply.
    const TRealDealChoices choices = SearchForm ? SearchForm->Choices() : TRealDealChoices();
    const bool his = RealDealHistorySwitch(choices, Today(), kwqrybase->QueryHis());
    // Both queries must read the same side, current or history, or the count would belong to other
    // data than the page.
    kwqrybase->SetQueryHis(his);
    kwqryPager->SetQueryHis(his);
}

void TfrmRealDeal::BuildConditions(QString& Conditions)
{
    // Fills the member CondList besides the text passed in. The page, count and all-rows
    // conditions take both, so this must be called before any of them is built.
    BuildRealDealConditions(SearchForm ? SearchForm->Choices() : TRealDealChoices(), Today(), Conditions, CondList);
}

void TfrmRealDeal::LoadPage()
{
    try {
        const int key = DimensionKey();
        const QString o = RealDealOrderClause(key), x = RealDealExtraCondition(key);
        QString c;
        BuildConditions(c);
        // A page number below 1 is read as page 1.
        const int page = qMax(1, Pager->Info().CurrentPage);
        kwqrybase->Close();
        kwqrybase->SetSQL(QStringList());
        // History is not fetched as a whole during trading hours. The load falls back to pages,
        // and the button's caption is reset with it because btnShowModeClick reads that caption.
        if (kwqrybase->QueryHis() && !IsOutsideTradingHours()) {
            ShowAll = false;
            btnShowMode->setText(QStringLiteral("显示全部"));
        }
        const bool his = kwqrybase->QueryHis();
        if (ShowAll) {
            kwqrybase->SetQueryName(his ? QStringLiteral("UnitRealDeal_GetAllDataHis")
                                        : QStringLiteral("UnitRealDeal_GetAllDataCur"));
            kwqrybase->SetQueryCondition(RealDealAllCondition(x, c, CondList, OperatorNumberText(), o));
        } else {
            kwqrybase->SetQueryName(his ? QStringLiteral("UnitRealDeal_GetDataByPageHis")
                                        : QStringLiteral("UnitRealDeal_GetDataByPageCur"));
            kwqrybase->SetQueryCondition(RealDealPageCondition(x, c, CondList, OperatorNumberText(), o, page, kPageSize));
        }
        kwqrybase->Open();
        DeriveRealDealRows(kwqrybase, key, Caches);
        // Taken before GroupRealDeals adds its summary rows, so the page information counts deals
        // and not rows of the tree.
        RowsFetched = kwqrybase->RecordCount();
    } catch (const std::exception& e) {
        AddLoadLog(QStringLiteral("====>>QueryDataInThread>>====kwqrybase: ") +
                   (kwqrybase->Active() ? QStringLiteral("-1") : QStringLiteral("0")) + QStringLiteral(": ") +
                   QString::number(kwqrybase->Active() ? kwqrybase->RecordCount() : 0) + QStringLiteral(", kwtrqrybase: ") +
                   (kwtrqrybase->Active() ? QStringLiteral("-1") : QStringLiteral("0")) + QStringLiteral(": ") +
                   QString::number(kwtrqrybase->Active() ? kwtrqrybase->RecordCount() : 0) +
                   QStringLiteral("::FiLoadDataCounter: ") + QString::number(LoadCounter) + QStringLiteral("::") +
                   QString::fromUtf8(e.what()));
        // The operator would read an empty or stale grid as the answer: he is told.
        RowsFetched = 0;
        kwqrybase->Close();
        // Needed after a failure too, because it leads to EndLoad, which frees the window. The
        // message comes afterwards, so its box does not open under the wait cursor with the grid
        // still locked.
        FinishLoading();
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
        return;
    }
    FinishLoading();
}

void TfrmRealDeal::FinishLoading()
{
    try {
        const int key = DimensionKey();
        const QString x = RealDealExtraCondition(key);
        QString c;
        BuildConditions(c);
        // A failed count comes back as 0. ShowPageInfo then finds the fetched rows not below the
        // total and shows their number alone.
        Pager->SetRecordCount(FetchCount(kwqryPager->QueryHis() ? QStringLiteral("UnitRealDeal_GetTotalCount_His")
                                                                : QStringLiteral("UnitRealDeal_GetTotalCount_Cur"),
                                         RealDealCountCondition(x, c, CondList, OperatorNumberText()),
                                         QStringLiteral("realdeal_count"), QStringLiteral("====>>EndLoadingThread>>====")));
        // The tree is closed before the rows beneath it change. It opens again only after grouping
        // and naming, because building it reads the layers and captions they write.
        kwtrqrybase->Close();
        if (kwqrybase->Active()) {
            GroupRealDeals(kwqrybase, key, Caches);
            // Comes after the grouping so that summary rows get their names too; where accounts or
            // units differ, the mark -1 becomes an empty name.
            FillDisplayNames();
            kwtrqrybase->Open();
        }
        // Has to precede ShowPageInfo, which places its text by the width of the rebuilt pager
        // bar.
        Pager->Rebuild();
        ShowPageInfo();
        TDBGridEhFeatures::Of(DBGridEh1)->FooterRowCount = kwtrqrybase->Active() && !kwtrqrybase->IsEmpty() ? 1 : 0;
        LoadedDimension = Dimension;
        ApplyDimensionColumns();
    } catch (const std::exception& e) {
        AddLoadLog(QStringLiteral("====>>EndLoadingThread>>====kwqrybase: ") + QString::fromUtf8(e.what()));
    }
    // Stands outside the try block, so the window is freed even when a step above has failed.
    EndLoad(true);
}

void TfrmRealDeal::ApplyDimensionColumns()
{
    static const char* const common[] = {"min_deal_price", "max_deal_price",       "vc_report_code",
                                         "vc_stock_name",  "l_realdeal_serial_no", "l_entrust_serial_no"};
    // Shows all columns that any dimension may hide before the current one hides its own;
    // otherwise a column hidden for the previous dimension would stay away.
    for (const char* name : common)
        SetColumnShown(QString::fromLatin1(name), true, true);
    static const char* const titles[] = {"成交序号",          "委托序号/成交序号", "证券代码/成交序号",
                                         "证券代码+委托方向", "指令序号/成交序号", "证券代码+委托方向+账户"};
    // Dimension, from 0 to 5, is the index of the title; the bound keeps a larger value inside the
    // array.
    kwtrqrybasetheLayerField->DisplayLabel = QString::fromUtf8(titles[qMin<int>(Dimension, 5)]);
    // For keys 2, 3, 4 and 6 the column hidden is one whose value the tree column already shows in
    // its labels.
    switch (DimensionKey()) {
    case 1:
        for (const char* name : {"l_realdeal_serial_no", "min_deal_price", "max_deal_price"})
            SetColumnShown(QString::fromLatin1(name), false, false);
        break;
    case 2:
        SetColumnShown(QStringLiteral("l_entrust_serial_no"), false, false);
        break;
    case 3:
    case 4:
    case 6:
        SetColumnShown(QStringLiteral("vc_report_code"), false, false);
        break;
    default:
        break;
    }
    // Changing the label does not reach the views by itself; the model has to announce the new
    // heading of section 0, the tree column.
    if (dsbase)
        dsbase->headerDataChanged(Qt::Horizontal, 0, 0);
}

void TfrmRealDeal::BuildTree(TDBTreeNode* Root)
{
    if (!kwqrybase->Active() || kwqrybase->IsEmpty())
        return;
    const TRow r(kwqrybase);
    const int key = DimensionKey();
    const int layerIx = r.I("l_layer_num"), serialIx = r.I("l_realdeal_serial_no"), entrustIx = r.I("l_entrust_serial_no"),
              instrIx = r.I("l_daily_instruction_no"), captionIx = r.I("vc_layer_caption");
    // The nodes that following rows may hang on. For key 6, layers 1, 2, 3, 3, 2 give a head, an
    // account with two deals below it, and a second entry directly under the head.
    TjwTreeNode* level1 = nullptr;
    TjwTreeNode* level2 = nullptr;
    for (int row = 0; row < kwqrybase->RecordCount(); ++row) {
        const int layer = kwqrybase->ValueAt(row, layerIx).toInt();
        const auto text = [&](int ix) { return kwqrybase->TextAt(row, ix); };
        if (key == 1) {
            // Rows are counted from 0 here, while the node is given its record number counted from
            // 1.
            Root->AddStockNode(nullptr, text(serialIx), -1, row + 1);
            continue;
        }
        const int topIx = key == 2 ? entrustIx : key == 5 ? instrIx : captionIx;
        if (layer == 1) {
            level1 = Root->AddStockNode(nullptr, text(topIx), -1, row + 1);
            // Cleared with each new head, so that a deal cannot end up under an account of the
            // previous group.
            level2 = nullptr;
        } else if (layer == 2 && level1) {
            // For key 6 this layer is an account, or a deal alone in its account; both carry the
            // account caption. For the other keys it is a deal, labelled by its own number.
            TjwTreeNode* n = Root->AddStockNode(level1, text(key == 6 ? captionIx : serialIx), -1, row + 1);
            if (key == 6)
                level2 = n;
        } else if (layer == 3 && key == 6 && level2) {
            Root->AddStockNode(level2, text(serialIx), -1, row + 1);
        } else {
            // A row whose layer does not fit what came before, such as layer 2 without a head,
            // becomes a top node, so it is still shown.
            level1 = Root->AddStockNode(nullptr, text(key == 5 ? instrIx : entrustIx), -1, row + 1);
            level2 = nullptr;
        }
    }
}

void TfrmRealDeal::FillDisplayNames()
{
    if (!kwqrybase->Active())
        return;
    const TRow rows(kwqrybase);
    TKwDBList& store = kwqrybase->Store();
    TWalkCaches names(Caches);
    TMemStoreRef<IAsset> assets("Asset");
    TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
    const int fundSlot = rows.I("l_fund_id"), assetSlot = rows.I("l_asset_id"),
              currencySlot = rows.I("vc_trade_currency_no"), fundNameSlot = rows.I("vc_fund_name"),
              assetNameSlot = rows.I("vc_asset_name");
    const int fundStored = rows.Stored("l_fund_id"), assetStored = rows.Stored("l_asset_id"),
              currencyStored = rows.Stored("vc_trade_currency_no");
    // Few accounts, units and currencies stand behind many deals: each name is made once.
    TKwStoredTextMemo<QByteArray> fundNames, assetNames, currencyNames;
    kwqrybase->ModifyRows([&](int row, TKwRowTexts& out) {
        TRowDataInfo* data = store.GetRowData(row);
        // The memory is keyed by the stored account number, and the decoding inside runs only for
        // a number not met before. An empty or mixed account gives an empty name.
        out.SetStored(fundNameSlot, fundNames.Of(rows.Raw(data, fundStored), [&] {
            const QString fund = kwqrybase->TextAt(row, fundSlot);
            return GbkEncode(fund.isEmpty() || Mixed(fund) ? QString() : names.FundName(fund));
        }));
        // In account mode 1 FormShow hides the unit column, so its names are not looked up.
        if (AccountMode != 1)
            out.SetStored(assetNameSlot, assetNames.Of(rows.Raw(data, assetStored), [&] {
                const QString asset = kwqrybase->TextAt(row, assetSlot);
                const RAsset* a = asset.isEmpty() || Mixed(asset) ? nullptr : assets->GetAsset(asset.toInt());
                return GbkEncode(a ? Text(a->AssetName) : QString());
            }));
        // The name takes the place of the code in the same column, so this must run once on
        // freshly fetched rows: a second run would look up names as if they were codes. A code
        // without a name stays as it is.
        out.SetStored(currencySlot, currencyNames.Of(rows.Raw(data, currencyStored), [&] {
            const QString currency = kwqrybase->TextAt(row, currencySlot);
            QString name;
            if (!currency.isEmpty() && !Mixed(currency))
                currencies->GetCurrencyName(currency, name);
            return GbkEncode(Mixed(currency) ? QString() : (name.isEmpty() ? currency : name));
        }));
    });
}

void TfrmRealDeal::ShowPageInfo()
{
    btnShowMode->hide();
    const int r = RowsFetched, n = Pager->GetRecordCount();
    const int barEnd = Pager->BarWidth();
    if (r <= 0) {
        txtPageInfoCount->setText(QString::number(r) + QStringLiteral(" (笔)"));
        txtPageInfoCount->adjustSize();
        // The lower edge of the text is kept 26 px from the top of the 30-px footer, whatever the
        // height of the font.
        txtPageInfoCount->move(barEnd + 2, 26 - txtPageInfoCount->height());
        return;
    }
    // Fewer rows than the total shows both figures: 100 fetched of 250 reads "100/250 (笔)".
    if (r < n) {
        txtPageInfoCount->setText(QString::number(r) + QLatin1Char('/') + QString::number(n) + QStringLiteral(" (笔)"));
        txtPageInfoCount->adjustSize();
        txtPageInfoCount->move(barEnd + 30, 26 - txtPageInfoCount->height());
    } else {
        // With all rows shown the page buttons have no use. They are hidden and the text moves to
        // the left edge, to 0 + 2 px instead of behind the bar.
        if (ShowAll)
            Pager->HideItems();
        txtPageInfoCount->setText(QString::number(r) + QStringLiteral(" (笔)"));
        txtPageInfoCount->adjustSize();
        txtPageInfoCount->move((ShowAll ? 0 : barEnd) + 2, 26 - txtPageInfoCount->height());
    }
    // Offered when there is more than one page, and also while all rows are shown, as it is then
    // the way back to pages.
    if (Pager->Info().PageCount > 1 || ShowAll) {
        // The caption names what a click will do, not the present state. btnShowModeClick compares
        // this very text, so change both together.
        btnShowMode->setText(ShowAll ? QStringLiteral("显示分页") : QStringLiteral("显示全部"));
        btnShowMode->adjustSize();
        btnShowMode->move(txtPageInfoCount->x() + txtPageInfoCount->width() + 5, 6);
        btnShowMode->show();
    }
    pnlFooter->show();
}

void TfrmRealDeal::btnShowModeClick()
{
    // The refusal comes before ShowAll is turned over, so mode and caption stay as they were.
    if (btnShowMode->text() == QLatin1String("显示全部") && kwqrybase->QueryHis() && !IsOutsideTradingHours()) {
        ShowMessageBox(QStringLiteral("交易时间段不能查询全部历史数据。"), QStringLiteral("提示"));
        return;
    }
    ShowAll = !ShowAll;
    StartQuery(false);
}

void TfrmRealDeal::bcShowModelChange()
{
    const int key = bcShowModel->GetValue().trimmed().toInt();
    // Text that is not a number reads as 0 and is raised to 1, a number above 6 is lowered to 6;
    // Dimension therefore stays within 0 to 5.
    Dimension = quint8(qBound(1, key, 6) - 1);
    // The code picker serves only the dimensions that group by security, and the gap before it is
    // adjusted after its visibility has changed.
    bcstckcdQuery->setVisible(key == 3 || key == 4 || key == 6);
    PlaceCodePicker();
    // Before the first load a change only sets the dimension; afterwards it starts a new query, as
    // the order clause depends on it.
    if (LoadCounter > 0)
        StartQuery(false);
}

void TfrmRealDeal::bcstckcdQueryValidate()
{
    if (!kwqrybase->Active() || kwqrybase->IsEmpty() || Busy)
        return;
    const QString code = bcstckcdQuery->GetInterCode().trimmed();
    if (!code.isEmpty()) {
        // Remembered so that an empty code is reported only after some code has been searched for.
        // A picker left empty from the start causes no message.
        LastLocatedCode = code;
        kwtrqrybase->BeginUpdate();
        kwtrqrybase->Locate(QStringLiteral("vc_inter_code"), code);
        kwtrqrybase->EndUpdate();
    } else if (!LastLocatedCode.isEmpty()) {
        ShowMessageBox(QStringLiteral("证券代码不存在."), QStringLiteral("提示"));
    }
}

void TfrmRealDeal::dbgrdhbaseTitleClick(int Column)
{
    // Only the tree column is handled here. For keys 1, 2 and 5 it is tied to the number that
    // labels the top nodes; the other dimensions label theirs with captions and are left alone.
    if (Column != 0)
        return;
    const QString tree = QString::fromLatin1(TjwTreeDataSet::kTreeFieldName);
    switch (DimensionKey()) {
    case 1:
        kwtrqrybase->SetTreeColumn(tree, QStringLiteral("l_realdeal_serial_no"));
        break;
    case 2:
        kwtrqrybase->SetTreeColumn(tree, QStringLiteral("l_entrust_serial_no"));
        break;
    case 5:
        kwtrqrybase->SetTreeColumn(tree, QStringLiteral("l_daily_instruction_no"));
        break;
    default:
        break;
    }
}

void TfrmRealDeal::RestoreViewState()
{
    try {
        // Only a refresh after an earlier load returns to the old place. LoadCounter is still the
        // count before this load, because EndLoad raises it afterwards.
        if (LoadCounter > 0 && Refreshing && Shown && kwqrybase->Active() && kwtrqrybase->Active()) {
            if (SaveDepth <= 0)
                kwtrqrybase->FullCollapse(true);
            else
                RestoreTreeState();
            // The grid's place is restored only if the remembered row is still among the new ones;
            // otherwise it would point at unrelated rows.
            if (kwtrqrybase->Locate(KeyField, CurrentKey))
                RestoreGridPlace();
        } else if (kwtrqrybase->Active() && !kwtrqrybase->IsEmpty()) {
            // A first load or a new page starts with its groups closed.
            kwtrqrybase->FullCollapse(true);
        }
    } catch (const std::exception& e) {
        // A failed restore falls back to the first row. The error must not leave this method,
        // because EndLoad calls it before unlocking the grid and lifting the wait cursor.
        kwtrqrybase->First();
        AddLoadLog(QString::fromUtf8(e.what()));
    }
}

TfrmRealDeal* CreateServiceChargeDealQuery(QWidget* Owner)
{
    auto* form = new TfrmRealDeal(Owner);
    // Mode and layout name have to be set before the first show: FormShow restores the layout by
    // that name and then applies the mode. The suffix keeps this window's saved columns apart from
    // those of the ordinary deal query.
    form->ServiceChargeMode = true;
    form->LayoutName += QStringLiteral("_Tscm");
    form->SetCaption(QStringLiteral("技术服务费查询"));
    return form;
}

}  // namespace orders
