// Our reference-data cache library: tables read from the back office through the query gate
// on first use, reloaded on RefreshMemStore, served as records and "key|name|..." lists.
// One instance per process, whichever deliverable asks first.

#include "framework/data/common/exportdef.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace {

// One loaded copy of a table; never freed, so records pointing into it stay valid.
struct Table {
    QHash<QString, int> cols;  // lower-case name -> index
    std::vector<std::vector<QByteArray>> rows;  // GBK, zero-terminated by QByteArray

    const char* Text(size_t row, const char* col) const
    {
        const auto it = cols.constFind(QString::fromLatin1(col));
        if (it == cols.constEnd())
            return "";
        return rows[row][size_t(*it)].constData();
    }
    QString Str(size_t row, const char* col) const { return GbkDecode(Text(row, col)); }
    int Int(size_t row, const char* col) const { return QByteArray(Text(row, col)).toInt(); }
    double Num(size_t row, const char* col, double dflt) const
    {
        bool ok = false;
        const double v = QByteArray(Text(row, col)).toDouble(&ok);
        return ok ? v : dflt;
    }
};

// Tables the cache serves, with the order they are listed in.
const std::map<QString, QString> kTableOrder = {
    {QStringLiteral("tsysparameter"), QStringLiteral("l_serial_no")},
    {QStringLiteral("tsysteminfo"), QStringLiteral("l_system_id")},
    {QStringLiteral("tstockinfo"), QStringLiteral("vc_inter_code")},
    {QStringLiteral("tfundinfo"), QStringLiteral("l_fund_id")},
    {QStringLiteral("tasset"), QStringLiteral("l_asset_id")},
    {QStringLiteral("tcombi"), QStringLiteral("l_combi_id")},
    {QStringLiteral("tentrustdirection"), QStringLiteral("c_entrust_direction")},
    {QStringLiteral("tstocktype"), QStringLiteral("c_stock_type")},
    {QStringLiteral("toperator"), QStringLiteral("l_operator_no")},
    {QStringLiteral("tdictionary"), QStringLiteral("l_dictionary_no, l_order, vc_item_code")},
    {QStringLiteral("tmarketinfo"), QStringLiteral("c_market_no")},
    {QStringLiteral("topmenurights"), QStringLiteral("l_operator_no, vc_menu_no")},
    {QStringLiteral("tcompanyinfo"), QStringLiteral("l_company_no")},
    {QStringLiteral("tmarketdirection"), QStringLiteral("c_market_no, l_order, c_entrust_direction, c_stock_type")},
    {QStringLiteral("tentrustpricetype"), QStringLiteral("c_market_no, c_entrust_direction, c_price_type")},
    {QStringLiteral("tentruststockholder"), QStringLiteral("l_fund_id, c_market_no, vc_stockholder_id")},
    {QStringLiteral("tstockholder"), QStringLiteral("vc_stockholder_id")},
    {QStringLiteral("ttradeseat"), QStringLiteral("c_market_no, vc_seat_id")},
    {QStringLiteral("tcurrencyinfo"), QStringLiteral("vc_currency_no")},
    {QStringLiteral("tbrokerchannel"), QStringLiteral("l_serial_no")},
    {QStringLiteral("tbondproperty"), QStringLiteral("vc_inter_code")},
    {QStringLiteral("ttradetype"), QStringLiteral("c_trade_type")},
    {QStringLiteral("tpriceinterval"), QStringLiteral("c_market_no, c_stock_type, en_begin_price")},
    {QStringLiteral("thgratio"), QStringLiteral("vc_inter_code, l_begin_date")},
    {QStringLiteral("toperconfigure"), QStringLiteral("l_operator_no, vc_section, vc_key")},
    {QStringLiteral("tfuturesinfo"), QStringLiteral("vc_inter_code")},
    {QStringLiteral("tbusinflag"), QStringLiteral("l_busin_flag")},
    {QStringLiteral("ttraderival"), QStringLiteral("l_rival_id")},
    {QStringLiteral("tfuturekind"), QStringLiteral("c_market_no, vc_kind_code")},
    {QStringLiteral("tinvestfundinfo"), QStringLiteral("vc_inter_code")},
    {QStringLiteral("totcdeskconfig"), QStringLiteral("vc_config_key")},
    {QStringLiteral("trealdeal"), QStringLiteral("l_deal_no")},
    {QStringLiteral("taccountgroup"), QStringLiteral("l_group_id")},
    {QStringLiteral("tgroupfundcombi"), QStringLiteral("l_group_id, l_fund_id, l_asset_id, l_combi_id")},
    {QStringLiteral("tbusinessdealconfig"), QStringLiteral("vc_business, c_market_no, c_deal_kind")},
};

std::shared_ptr<Table> LoadTable(const QString& name)
{
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("select * from ") + name + QStringLiteral(" order by ") + kTableOrder.at(name));
    q.Open();
    auto t = std::make_shared<Table>();
    for (int i = 0; i < q.FieldCount(); ++i)
        t->cols.insert(q.Fields(i).FieldName().toLower(), i);
    for (q.First(); !q.Eof(); q.Next()) {
        std::vector<QByteArray> row;
        row.reserve(size_t(q.FieldCount()));
        for (int i = 0; i < q.FieldCount(); ++i)
            row.push_back(q.Fields(i).IsNull() ? QByteArray("") : GbkEncode(q.Fields(i).AsString()));
        t->rows.push_back(std::move(row));
    }
    return t;
}

class Store {
public:
    static Store& Instance()
    {
        static Store store;
        return store;
    }
    std::recursive_mutex lock;

    const Table& Get(const QString& name)
    {
        auto& slot = current_[name];
        if (!slot) {
            slot = LoadTable(name);
            kept_.push_back(slot);
        }
        return *slot;
    }
    void Refresh(const QString& names)
    {
        for (const QString& raw : names.split(QRegularExpression(QStringLiteral("[,;|\\s]+")), Qt::SkipEmptyParts)) {
            const QString name = raw.toLower();
            if (kTableOrder.count(name)) {
                auto fresh = LoadTable(name);  // the old copy stays readable
                current_[name] = fresh;
                kept_.push_back(fresh);
            }
        }
    }
    // Texts made by the cache itself live as long as the process.
    const char* Keep(const QByteArray& text)
    {
        texts_.push_back(text);
        return texts_.back().constData();
    }
private:
    std::map<QString, std::shared_ptr<Table>> current_;
    std::vector<std::shared_ptr<Table>> kept_;
    std::deque<QByteArray> texts_;
};

// Records of one table, rebuilt when a reload gives a new copy; older records are kept.
template <typename R>
struct Index {
    const Table* of = nullptr;
    std::deque<std::deque<R>> generations;
    QHash<QString, const R*> byKey;

    template <typename Make, typename Key>
    void Sync(const Table& t, Make make, Key key)
    {
        if (of == &t)
            return;
        of = &t;
        generations.emplace_back();
        byKey.clear();
        for (size_t r = 0; r < t.rows.size(); ++r) {
            generations.back().push_back(make(t, r));
            const R* rec = &generations.back().back();
            const QString k = key(t, r);
            if (!byKey.contains(k))
                byKey.insert(k, rec);
        }
    }
    const R* Find(const QString& k) const { return byKey.value(k, nullptr); }
};

bool InCommaList(const QString& code, const QString& list) { return IsCodeInList(code, list); }

// Whole-element membership in a list joined by Sep; an empty list limits nothing.
bool InLimit(const QString& code, const QString& list, const QString& sep)
{
    if (list.isEmpty())
        return true;
    return list.split(sep.isEmpty() ? QStringLiteral(",") : sep, Qt::SkipEmptyParts).contains(code);
}

// Security-type limits come either comma-joined or as one letter per type with the commas
// already stripped.
bool InTypeLimit(const QString& type, const QString& list)
{
    if (list.contains(QLatin1Char(',')))
        return InCommaList(type, list);
    return type.size() == 1 && list.contains(type);
}

QString LoginOperatorNo()
{
    QString no;
    try {
        GetOperatorNo(no);
    } catch (const KwError&) {
    }
    return no;
}

template <typename I>
class Impl : public I {
public:
    int QueryInterface(const char*, void** out) override
    {
        if (out)
            *out = this;
        AddRef();
        return 0;
    }
    int AddRef() override { return ++refs_; }
    int Release() override { return --refs_; }  // singletons: the count is kept, nothing freed
protected:
    static Store& S() { return Store::Instance(); }
    std::atomic<int> refs_{0};
};

using Guard = std::lock_guard<std::recursive_mutex>;

class SystemInfoImpl final : public Impl<ISystemInfo> {
public:
    const RSystemInfo* GetSystemInfo() override
    {
        Guard g(S().lock);
        const Table& t = S().Get(QStringLiteral("tsysteminfo"));
        const QByteArray op = GbkEncode(LoginOperatorNo());
        if (of_ != &t || op != opText_) {
            of_ = &t;
            opText_ = op;
            RSystemInfo r{.OperatorNo = S().Keep(op), .BusinessDate = 0, .TimeZone = 8};
            if (!t.rows.empty()) {
                r.BusinessDate = t.Int(0, "l_init_date");
                r.TimeZone = t.Num(0, "en_timezone", 8);
            }
            recs_.push_back(r);
        }
        return &recs_.back();
    }
private:
    const Table* of_ = nullptr;
    QByteArray opText_;
    std::deque<RSystemInfo> recs_;
};

class SysParameterImpl final : public Impl<ISysParameter> {
public:
    const RSysParameter* GetParamRecord(int No) override
    {
        Guard g(S().lock);
        Sync();
        return idx_.Find(QString::number(No));
    }
    void GetValue(int No, const QString& Default, QString& Value) override
    {
        const RSysParameter* r = GetParamRecord(No);
        Value = r ? GbkDecode(r->Value) : Default;
    }
    int GetIntValue(int No, int Default) override
    {
        QString v;
        GetValue(No, QString(), v);
        bool ok = false;
        const int i = v.toInt(&ok);
        return ok ? i : Default;
    }
private:
    void Sync()
    {
        idx_.Sync(S().Get(QStringLiteral("tsysparameter")),
                  [](const Table& t, size_t r) { return RSysParameter{.SerialNo = t.Int(r, "l_serial_no"), .Value = t.Text(r, "vc_value")}; },
                  [](const Table& t, size_t r) { return t.Str(r, "l_serial_no"); });
    }
    Index<RSysParameter> idx_;
};

class FundInfoImpl final : public Impl<IFundInfo> {
public:
    const RFundinfo* GetFund(int FundId) override
    {
        Guard g(S().lock);
        return Sync().Find(QString::number(FundId));
    }
    void FillFunds(QStringList& Items, const QString&, const QString&, const QString& Markets, const QString&,
                   const QString&, const QString&) override
    {
        Guard g(S().lock);
        Items.clear();
        const Table& t = S().Get(QStringLiteral("tfundinfo"));
        for (size_t r = 0; r < t.rows.size(); ++r) {
            if (!MarketsMatch(t.Str(r, "vc_market_list"), Markets))
                continue;
            Items << t.Str(r, "l_fund_id") + QLatin1Char('|') + t.Str(r, "vc_fund_name") + QLatin1Char('|') +
                         t.Str(r, "vc_fund_code");
        }
    }
private:
    static bool MarketsMatch(const QString& fundMarkets, const QString& limit)
    {
        if (limit.isEmpty())
            return true;
        for (const QString& m : limit.split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (InCommaList(m, fundMarkets))
                return true;
        return false;
    }
    Index<RFundinfo>& Sync()
    {
        idx_.Sync(S().Get(QStringLiteral("tfundinfo")),
                  [](const Table& t, size_t r) {
                      return RFundinfo{.FundId = t.Int(r, "l_fund_id"), .FundName = t.Text(r, "vc_fund_name"),
                                       .Markets = t.Text(r, "vc_market_list"), .DayMode = t.Text(r, "c_day_mode"),
                                       .SwitchTime = t.Int(r, "l_day_switch_time"),
                                       .BusinessDate = t.Int(r, "l_business_date"),
                                       .CompanyNo = t.Int(r, "l_company_no"), .FundCode = t.Text(r, "vc_fund_code")};
                  },
                  [](const Table& t, size_t r) { return t.Str(r, "l_fund_id"); });
        return idx_;
    }
    Index<RFundinfo> idx_;
};

class AssetImpl final : public Impl<IAsset> {
public:
    const RAsset* GetAsset(int AssetId) override
    {
        Guard g(S().lock);
        idx_.Sync(S().Get(QStringLiteral("tasset")),
                  [](const Table& t, size_t r) {
                      return RAsset{t.Int(r, "l_asset_id"), t.Int(r, "l_fund_id"), t.Text(r, "vc_asset_name")};
                  },
                  [](const Table& t, size_t r) { return t.Str(r, "l_asset_id"); });
        return idx_.Find(QString::number(AssetId));
    }
    void FillAssets(QStringList& Items, const QString& FundIds, const QString&, const QString&, const QString&,
                    const QString&) override
    {
        Guard g(S().lock);
        Items.clear();
        const Table& t = S().Get(QStringLiteral("tasset"));
        for (size_t r = 0; r < t.rows.size(); ++r)
            if (FundIds.isEmpty() || InCommaList(t.Str(r, "l_fund_id"), FundIds))
                Items << t.Str(r, "l_asset_id") + QLatin1Char('|') + t.Str(r, "vc_asset_name") + QLatin1Char('|') +
                             t.Str(r, "l_fund_id");
    }
private:
    Index<RAsset> idx_;
};

class CombiImpl final : public Impl<ICombi> {
public:
    const RCombi* GetCombi(int CombiId) override
    {
        Guard g(S().lock);
        return Sync().Find(QString::number(CombiId));
    }
    int GetCombiOfAsset(int AssetId) override
    {
        Guard g(S().lock);
        const Table& t = S().Get(QStringLiteral("tcombi"));
        for (size_t r = 0; r < t.rows.size(); ++r)
            if (t.Int(r, "l_asset_id") == AssetId)
                return t.Int(r, "l_combi_id");
        return 0;
    }
    void FillCombis(QStringList& Items, const QString& FundIds, const QString& AssetIds, const QString&) override
    {
        Guard g(S().lock);
        Items.clear();
        const Table& t = S().Get(QStringLiteral("tcombi"));
        for (size_t r = 0; r < t.rows.size(); ++r) {
            if (!FundIds.isEmpty() && !InCommaList(t.Str(r, "l_fund_id"), FundIds))
                continue;
            if (!AssetIds.isEmpty() && !InCommaList(t.Str(r, "l_asset_id"), AssetIds))
                continue;
            Items << t.Str(r, "l_combi_id") + QLatin1Char('|') + t.Str(r, "vc_combi_name") + QLatin1Char('|') +
                         t.Str(r, "l_fund_id") + QLatin1Char('|') + t.Str(r, "l_asset_id");
        }
    }
private:
    Index<RCombi>& Sync()
    {
        idx_.Sync(S().Get(QStringLiteral("tcombi")),
                  [](const Table& t, size_t r) {
                      return RCombi{.CombiId = t.Int(r, "l_combi_id"), .FundId = t.Int(r, "l_fund_id"),
                                    .AssetId = t.Int(r, "l_asset_id"), .Directions = t.Text(r, "vc_entrust_directions"),
                                    .ParamId = t.Int(r, "l_param_id"), .CombiName = t.Text(r, "vc_combi_name")};
                  },
                  [](const Table& t, size_t r) { return t.Str(r, "l_combi_id"); });
        return idx_;
    }
    Index<RCombi> idx_;
};

class EntrustDirectionImpl final : public Impl<IEntrustDirection> {
public:
    const REntrustDirection* GetDirection(const QString& Market, const QString& Direction) override
    {
        Guard g(S().lock);
        const Table& t = S().Get(QStringLiteral("tentrustdirection"));
        idx_.Sync(t,
                  [](const Table& t, size_t r) {
                      return REntrustDirection{t.Text(r, "c_market_no"), t.Text(r, "c_entrust_direction"),
                                               t.Text(r, "vc_direction_name"), t.Text(r, "c_check_flag")};
                  },
                  [](const Table& t, size_t r) { return t.Str(r, "c_market_no") + QLatin1Char('|') + t.Str(r, "c_entrust_direction"); });
        // directions without a market column hold for every market
        if (const auto* rec = idx_.Find(Market + QLatin1Char('|') + Direction))
            return rec;
        return idx_.Find(QLatin1Char('|') + Direction);
    }
    void FillForStock(QStringList& Items, const QString& InterCode, int CombiId) override
    {
        Guard g(S().lock);
        Items.clear();
        const Table& st = S().Get(QStringLiteral("tstockinfo"));
        for (size_t r = 0; r < st.rows.size(); ++r) {
            if (st.Str(r, "vc_inter_code") != InterCode)
                continue;
            QString allowed;  // the combination's own limit, empty when none
            const Table& ct = S().Get(QStringLiteral("tcombi"));
            for (size_t c = 0; c < ct.rows.size(); ++c)
                if (ct.Int(c, "l_combi_id") == CombiId)
                    allowed = ct.Str(c, "vc_entrust_directions");
            Offered(Items, st.Str(r, "c_market_no"), st.Str(r, "c_stock_type"), QString(), allowed);
            return;
        }
    }
    void FillForMarket(QStringList& Items, const QString& Market) override
    {
        Guard g(S().lock);
        Items.clear();
        Offered(Items, Market, QString(), QString(), QString());
    }
    void FillAll(QStringList& Items) override
    {
        Guard g(S().lock);
        Items.clear();
        const Table& t = S().Get(QStringLiteral("tentrustdirection"));
        for (size_t r = 0; r < t.rows.size(); ++r)
            Items << t.Str(r, "c_entrust_direction") + QLatin1Char('|') + t.Str(r, "vc_direction_name");
    }
    void FillForBusinClass(QStringList& Items, const QString&, const QString&, const QString&,
                           const QString& BusinClass) override
    {
        Guard g(S().lock);
        Items.clear();
        if (!BusinClass.isEmpty())
            Offered(Items, QString(), QString(), BusinClass, QString());
    }
    void FillForStockType(QStringList& Items, const QString& StockType, const QString& Market) override
    {
        Guard g(S().lock);
        Items.clear();
        if (!StockType.isEmpty())
            Offered(Items, Market, StockType, QString(), QString());
    }
private:
    // The directions the markets offer under the limits (empty: any), once each, in the
    // markets' order; Allowed is a combination's direction list.
    void Offered(QStringList& Items, const QString& Market, const QString& StockType, const QString& BusinClass,
                 const QString& Allowed)
    {
        const Table& names = S().Get(QStringLiteral("tentrustdirection"));
        QHash<QString, QString> nameOf;
        for (size_t r = 0; r < names.rows.size(); ++r)
            nameOf.insert(names.Str(r, "c_entrust_direction"), names.Str(r, "vc_direction_name"));
        const Table& t = S().Get(QStringLiteral("tmarketdirection"));
        QStringList seen;
        for (size_t r = 0; r < t.rows.size(); ++r) {
            const QString d = t.Str(r, "c_entrust_direction");
            if ((!Market.isEmpty() && t.Str(r, "c_market_no") != Market) ||
                (!StockType.isEmpty() && t.Str(r, "c_stock_type") != StockType) ||
                (!BusinClass.isEmpty() && t.Str(r, "vc_busin_class") != BusinClass) ||
                (!Allowed.isEmpty() && !InCommaList(d, Allowed)) || seen.contains(d) || !nameOf.contains(d))
                continue;
            seen << d;
            Items << d + QLatin1Char('|') + nameOf.value(d);
        }
    }
    Index<REntrustDirection> idx_;
};

class MarketinfoImpl final : public Impl<IMarketinfo> {
public:
    const RMarketinfo* GetMarket(const QString& Market) override
    {
        Guard g(S().lock);
        return Sync().Find(Market);
    }
    void FillMarkets(QStringList& Items, const QString&) override
    {
        Guard g(S().lock);
        Items.clear();
        const Table& t = S().Get(QStringLiteral("tmarketinfo"));
        for (size_t r = 0; r < t.rows.size(); ++r)
            Items << t.Str(r, "c_market_no") + QLatin1Char('|') + t.Str(r, "vc_market_name");
    }
    // From the codes the markets' securities carry; false when none is known.
    bool GetCodeLength(const QString& Markets, int& Longest, int& Shortest) override
    {
        Guard g(S().lock);
        Longest = 0;
        Shortest = 0;
        const Table& t = S().Get(QStringLiteral("tstockinfo"));
        for (size_t r = 0; r < t.rows.size(); ++r) {
            if (!Markets.isEmpty() && !InCommaList(t.Str(r, "c_market_no"), Markets))
                continue;
            const int n = int(t.Str(r, "vc_report_code").size());
            Longest = std::max(Longest, n);
            Shortest = Shortest == 0 ? n : std::min(Shortest, n);
        }
        return Longest > 0;
    }
    void GetMarketNames(int, const QString& Markets, QString& Names) override
    {
        Guard g(S().lock);
        QStringList names;
        for (const QString& m : Markets.split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (const auto* rec = Sync().Find(m))
                names << GbkDecode(rec->Name);
        Names = names.join(QLatin1Char(','));
    }
    int Count() override
    {
        Guard g(S().lock);
        return int(S().Get(QStringLiteral("tmarketinfo")).rows.size());
    }
private:
    Index<RMarketinfo>& Sync()
    {
        idx_.Sync(S().Get(QStringLiteral("tmarketinfo")),
                  [](const Table& t, size_t r) {
                      return RMarketinfo{.Market = t.Text(r, "c_market_no"), .Name = t.Text(r, "vc_market_name"),
                                         .TradeDayType = t.Text(r, "vc_tradeday_type"),
                                         .Sessions = {t.Int(r, "l_first_begin_time"), t.Int(r, "l_first_end_time"),
                                          t.Int(r, "l_second_begin_time"), t.Int(r, "l_second_end_time"),
                                          t.Int(r, "l_third_begin_time"), t.Int(r, "l_third_end_time")},
                                         .TimeZone = t.Num(r, "en_timezone", 8)};
                  },
                  [](const Table& t, size_t r) { return t.Str(r, "c_market_no"); });
        return idx_;
    }
    Index<RMarketinfo> idx_;
};

class StockTypeImpl final : public Impl<IStockType> {
public:
    const RStocktype* GetStockType(const QString& Market, const QString& Type) override
    {
        Guard g(S().lock);
        Sync();
        if (const auto* rec = idx_.Find(Market + QLatin1Char('|') + Type))
            return rec;
        return idx_.Find(QLatin1Char('|') + Type);
    }
    void FillStockTypes(QStringList& Items, const QString& Market) override
    {
        Guard g(S().lock);
        Items.clear();
        const Table& t = S().Get(QStringLiteral("tstocktype"));
        for (size_t r = 0; r < t.rows.size(); ++r) {
            const QString m = t.Str(r, "c_market_no");
            if (!Market.isEmpty() && !m.isEmpty() && m != Market)
                continue;
            Items << t.Str(r, "c_stock_type") + QLatin1Char('|') + t.Str(r, "vc_stock_type_name");
        }
    }
    void GetStockTypeNames(int, const QString& Types, QString& Names) override
    {
        QStringList names;
        for (const QString& type : Types.split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (const auto* rec = GetStockType(QString(), type))
                names << GbkDecode(rec->Name);
        Names = names.join(QLatin1Char(','));
    }
private:
    void Sync()
    {
        idx_.Sync(S().Get(QStringLiteral("tstocktype")),
                  [](const Table& t, size_t r) {
                      return RStocktype{.Market = t.Text(r, "c_market_no"), .Type = t.Text(r, "c_stock_type"),
                                        .Name = t.Text(r, "vc_stock_type_name"),
                                        .InvestTypes = t.Text(r, "vc_invest_types")};
                  },
                  [](const Table& t, size_t r) { return t.Str(r, "c_market_no") + QLatin1Char('|') + t.Str(r, "c_stock_type"); });
    }
    Index<RStocktype> idx_;
};

class StockInfoImpl final : public Impl<IStockInfo> {
public:
    const RStockinfo* GetStock(const QString& InterCode) override
    {
        Guard g(S().lock);
        Sync();
        return idx_.Find(InterCode);
    }
    const RStockinfo* GetStockByReport(const QString& Market, const QString& ReportCode) override
    {
        Guard g(S().lock);
        const Table& t = S().Get(QStringLiteral("tstockinfo"));
        for (size_t r = 0; r < t.rows.size(); ++r)
            if (t.Str(r, "c_market_no") == Market && t.Str(r, "vc_report_code") == ReportCode)
                return GetStock(t.Str(r, "vc_inter_code"));
        return nullptr;
    }
    int Count() override
    {
        Guard g(S().lock);
        return int(S().Get(QStringLiteral("tstockinfo")).rows.size());
    }
    void FindByCode(QStringList& List, const QString& Code) override
    {
        Guard g(S().lock);
        List.clear();
        const Table& t = S().Get(QStringLiteral("tstockinfo"));
        for (size_t r = 0; r < t.rows.size(); ++r)
            if (t.Str(r, "vc_report_code") == Code)
                List << Entry(t, r);
    }
    void SearchCodes(QStringList& List, const QString& Code, const QString&, const QString&, const QString&, int,
                     const QString&, int, int, int) override
    {
        Guard g(S().lock);
        List.clear();
        const Table& t = S().Get(QStringLiteral("tstockinfo"));
        for (size_t r = 0; r < t.rows.size(); ++r)
            if (t.Str(r, "vc_report_code") == Code || t.Str(r, "vc_inter_code") == Code)
                List << t.Str(r, "vc_inter_code") + QLatin1Char('|') + t.Str(r, "vc_report_code") + QLatin1Char('|') +
                            t.Str(r, "vc_stock_name");
    }
    // Code prefix, pinyin-initials prefix or a part of the name; Include and
    // Exclude limit the security types.
    int SearchStocks(QStringList& Items, const QString& Typed, const QString& Include, const QString& Exclude,
                     const QString& Markets, int, bool, const QString& Status, int Limit) override
    {
        Guard g(S().lock);
        Items.clear();
        const Table& t = S().Get(QStringLiteral("tstockinfo"));
        int select = -1;
        const QString typed = Typed.toUpper();
        for (size_t r = 0; r < t.rows.size(); ++r) {
            if (!Markets.isEmpty() && !InCommaList(t.Str(r, "c_market_no"), Markets))
                continue;
            if (!Status.isEmpty() && !InCommaList(t.Str(r, "c_status"), Status))
                continue;
            const QString type = t.Str(r, "c_stock_type");
            if ((!Include.isEmpty() && !InTypeLimit(type, Include)) || (!Exclude.isEmpty() && InTypeLimit(type, Exclude)))
                continue;
            const QString code = t.Str(r, "vc_report_code");
            if (!typed.isEmpty() && !code.startsWith(typed) &&
                !t.Str(r, "vc_pinyin").toUpper().startsWith(typed) && !t.Str(r, "vc_stock_name").contains(Typed))
                continue;
            if (select < 0 && code == typed)
                select = int(Items.size());
            Items << Entry(t, r);
            if (Limit > 0 && Items.size() >= Limit)
                break;
        }
        return select < 0 && !Items.isEmpty() ? 0 : select;
    }
private:
    static QString Entry(const Table& t, size_t r)
    {
        return t.Str(r, "vc_report_code") + QLatin1Char('|') + t.Str(r, "vc_stock_name") + QLatin1Char('|') +
               t.Str(r, "vc_inter_code") + QLatin1Char('|') + t.Str(r, "c_market_no") + QLatin1Char('|') +
               t.Str(r, "c_stock_type");
    }
    void Sync()
    {
        idx_.Sync(S().Get(QStringLiteral("tstockinfo")),
                  [](const Table& t, size_t r) {
                      return RStockinfo{t.Text(r, "vc_inter_code"), t.Text(r, "c_market_no"), t.Text(r, "vc_report_code"),
                                        t.Text(r, "vc_stock_name"), t.Text(r, "c_stock_type")};
                  },
                  [](const Table& t, size_t r) { return t.Str(r, "vc_inter_code"); });
    }
    Index<RStockinfo> idx_;
};

class OperatorImpl final : public Impl<IOperator> {
public:
    const ROperator* GetOperator(int OperatorNo) override
    {
        Guard g(S().lock);
        idx_.Sync(S().Get(QStringLiteral("toperator")),
                  [](const Table& t, size_t r) {
                      return ROperator{.OperatorNo = t.Int(r, "l_operator_no"), .Name = t.Text(r, "vc_operator_name"),
                                       .StockTypes = t.Text(r, "vc_stock_types")};
                  },
                  [](const Table& t, size_t r) { return t.Str(r, "l_operator_no"); });
        return idx_.Find(QString::number(OperatorNo));
    }
    void FillOperators(QStringList& Items, const QString&, const QString&) override { Fill(Items, false); }
    void FillTraders(QStringList& Items, const QString&, const QString&) override { Fill(Items, true); }
private:
    void Fill(QStringList& Items, bool tradersOnly)
    {
        Guard g(S().lock);
        Items.clear();
        const Table& t = S().Get(QStringLiteral("toperator"));
        for (size_t r = 0; r < t.rows.size(); ++r)
            if (!tradersOnly || t.Str(r, "c_operator_type") == QLatin1String("1"))
                Items << t.Str(r, "l_operator_no") + QLatin1Char('|') + t.Str(r, "vc_operator_name");
    }
    Index<ROperator> idx_;
};

class DictionaryImpl final : public Impl<IDictionary> {
public:
    void FillItems(QStringList& Items, int DictionaryNo) override
    {
        Guard g(S().lock);
        Items.clear();
        const Table& t = S().Get(QStringLiteral("tdictionary"));
        for (size_t r = 0; r < t.rows.size(); ++r)
            if (t.Int(r, "l_dictionary_no") == DictionaryNo)
                Items << t.Str(r, "vc_item_code") + QLatin1Char('|') + t.Str(r, "vc_item_name");
    }
    int Count(int DictionaryNo) override
    {
        QStringList items;
        FillItems(items, DictionaryNo);
        return int(items.size());
    }
    const RDictionaryItem* GetItem(int DictionaryNo, const QString& Key) override
    {
        Guard g(S().lock);
        idx_.Sync(S().Get(QStringLiteral("tdictionary")),
                  [](const Table& t, size_t r) {
                      return RDictionaryItem{t.Int(r, "l_dictionary_no"), t.Text(r, "vc_item_code"), t.Text(r, "vc_item_name")};
                  },
                  [](const Table& t, size_t r) { return t.Str(r, "l_dictionary_no") + QLatin1Char('|') + t.Str(r, "vc_item_code"); });
        return idx_.Find(QString::number(DictionaryNo) + QLatin1Char('|') + Key);
    }
private:
    Index<RDictionaryItem> idx_;
};

class OpmenurightsImpl final : public Impl<IOpmenurights> {
public:
    void GetRights(const QString& MenuNo, QString& Rights) override
    {
        Guard g(S().lock);
        Rights.clear();
        const QString op = LoginOperatorNo();
        const Table& t = S().Get(QStringLiteral("topmenurights"));
        for (size_t r = 0; r < t.rows.size(); ++r)
            if (t.Str(r, "l_operator_no") == op && t.Str(r, "vc_menu_no") == MenuNo) {
                Rights = t.Str(r, "vc_menu_rights");
                return;
            }
    }
    bool HasRight(const QString& MenuNo, const QString& Right) override
    {
        if (Right.isEmpty())
            return false;
        QString rights;
        GetRights(MenuNo, rights);
        return rights.contains(Right);  // rights are one letter each
    }
    int Count() override
    {
        Guard g(S().lock);
        return int(S().Get(QStringLiteral("topmenurights")).rows.size());
    }
};

class CompanyinfoImpl final : public Impl<ICompanyinfo> {
public:
    const RCompanyinfo* GetCompany(int CompanyNo) override
    {
        Guard g(S().lock);
        idx_.Sync(S().Get(QStringLiteral("tcompanyinfo")),
                  [](const Table& t, size_t r) {
                      return RCompanyinfo{.CompanyNo = t.Int(r, "l_company_no"), .AccountMode = t.Text(r, "c_account_mode"),
                                          .InstructionMode = t.Text(r, "c_instruction_mode")};
                  },
                  [](const Table& t, size_t r) { return t.Str(r, "l_company_no"); });
        return idx_.Find(QString::number(CompanyNo));
    }
private:
    Index<RCompanyinfo> idx_;
};

class EntrustDirectionDetailImpl final : public Impl<IEntrustDirectionDetail> {
public:
    bool HasPriceType(const QString& Market, const QString& Direction, const QString& PriceType) override
    {
        QStringList items;
        FillPriceTypes(items, Market, Direction);
        for (const QString& item : items)
            if (item.section(QLatin1Char('|'), 0, 0) == PriceType)
                return true;
        return false;
    }
    void FillPriceTypes(QStringList& Items, const QString& Market, const QString& Direction) override
    {
        Guard g(S().lock);
        Items.clear();
        const Table& t = S().Get(QStringLiteral("tentrustpricetype"));
        for (size_t r = 0; r < t.rows.size(); ++r)
            if (t.Str(r, "c_market_no") == Market && t.Str(r, "c_entrust_direction") == Direction)
                Items << t.Str(r, "c_price_type") + QLatin1Char('|') + t.Str(r, "vc_price_type_name");
    }
};

// The funds the combinations belong to; empty ids give no limit (an empty result).
QStringList FundsOfCombis(const QString& CombiIds, const QString& Sep)
{
    QStringList funds;
    if (CombiIds.isEmpty())
        return funds;
    const Table& t = Store::Instance().Get(QStringLiteral("tcombi"));
    for (size_t r = 0; r < t.rows.size(); ++r)
        if (InLimit(t.Str(r, "l_combi_id"), CombiIds, Sep) && !funds.contains(t.Str(r, "l_fund_id")))
            funds << t.Str(r, "l_fund_id");
    return funds;
}

bool Active(const Table& t, size_t r)
{
    const QString status = t.Str(r, "c_status");
    return status.isEmpty() || status == QLatin1String("1");
}

class EntrustStockHolderImpl final : public Impl<IEntrustStockHolder> {
public:
    const REntrustStockHolder* GetStockHolder(int FundId, const QString& Market) override
    {
        Guard g(S().lock);
        idx_.Sync(S().Get(QStringLiteral("tentruststockholder")),
                  [](const Table& t, size_t r) {
                      return REntrustStockHolder{.FundId = t.Int(r, "l_fund_id"), .Market = t.Text(r, "c_market_no"),
                                                 .StockholderId = t.Text(r, "vc_stockholder_id"),
                                                 .SeatId = t.Text(r, "vc_seat_id")};
                  },
                  [](const Table& t, size_t r) { return t.Str(r, "l_fund_id") + QLatin1Char('|') + t.Str(r, "c_market_no"); });
        return idx_.Find(QString::number(FundId) + QLatin1Char('|') + Market);
    }
    void FillStockHolders(QStringList& Items, const QString& Markets, const QString& Sep, const QString& CombiIds) override
    {
        Guard g(S().lock);
        Items.clear();
        const QStringList funds = FundsOfCombis(CombiIds, Sep);
        const Table& names = S().Get(QStringLiteral("tstockholder"));
        QHash<QString, QString> nameOf;
        for (size_t r = 0; r < names.rows.size(); ++r)
            nameOf.insert(names.Str(r, "vc_stockholder_id"), names.Str(r, "vc_stockholder_name"));
        const Table& t = S().Get(QStringLiteral("tentruststockholder"));
        for (size_t r = 0; r < t.rows.size(); ++r) {
            if (!Active(t, r) || !InLimit(t.Str(r, "c_market_no"), Markets, Sep) ||
                (!CombiIds.isEmpty() && !funds.contains(t.Str(r, "l_fund_id"))))
                continue;
            const QString id = t.Str(r, "vc_stockholder_id");
            Items << id + QLatin1Char('|') + nameOf.value(id) + QLatin1Char('|') + t.Str(r, "c_market_no") +
                         QLatin1Char('|') + t.Str(r, "l_fund_id");
        }
    }
private:
    Index<REntrustStockHolder> idx_;
};

class TradeseatImpl final : public Impl<ITradeseat> {
public:
    int Count() override
    {
        Guard g(S().lock);
        return int(S().Get(QStringLiteral("ttradeseat")).rows.size());
    }
    void FillSeats(QStringList& Items, const QString& StockholderId, const QString& Sep, const QString& CombiIds,
                   const QString& Markets) override
    {
        Guard g(S().lock);
        Items.clear();
        // the seats the matching accounts are bound to, by market
        const QStringList funds = FundsOfCombis(CombiIds, Sep);
        QStringList bound;
        const Table& h = S().Get(QStringLiteral("tentruststockholder"));
        for (size_t r = 0; r < h.rows.size(); ++r)
            if (Active(h, r) && (StockholderId.isEmpty() || h.Str(r, "vc_stockholder_id") == StockholderId) &&
                (CombiIds.isEmpty() || funds.contains(h.Str(r, "l_fund_id"))))
                bound << h.Str(r, "c_market_no") + QLatin1Char('|') + h.Str(r, "vc_seat_id");
        const bool anySeat = StockholderId.isEmpty() && CombiIds.isEmpty();
        const Table& t = S().Get(QStringLiteral("ttradeseat"));
        for (size_t r = 0; r < t.rows.size(); ++r) {
            const QString market = t.Str(r, "c_market_no");
            const QString seat = t.Str(r, "vc_seat_id");
            if (!Active(t, r) || !InLimit(market, Markets, Sep) ||
                (!anySeat && !bound.contains(market + QLatin1Char('|') + seat)))
                continue;
            Items << seat + QLatin1Char('|') + t.Str(r, "vc_seat_name") + QLatin1Char('|') + market;
        }
    }
};

class CurrencyinfoImpl final : public Impl<ICurrencyinfo> {
public:
    void GetCurrencyName(const QString& Currency, QString& Name) override
    {
        Guard g(S().lock);
        Name.clear();
        const Table& t = S().Get(QStringLiteral("tcurrencyinfo"));
        for (size_t r = 0; r < t.rows.size(); ++r)
            if (t.Str(r, "vc_currency_no") == Currency)
                Name = t.Str(r, "vc_currency_name");
    }
    void FillCurrencies(QStringList& Items) override
    {
        Guard g(S().lock);
        Items.clear();
        const Table& t = S().Get(QStringLiteral("tcurrencyinfo"));
        for (size_t r = 0; r < t.rows.size(); ++r)
            if (Active(t, r))
                Items << t.Str(r, "vc_currency_no") + QLatin1Char('|') + t.Str(r, "vc_currency_name");
    }
};

class BrokerchannelImpl final : public Impl<IBrokerchannel> {
public:
    const RBrokerchannel* GetChannel(int SerialNo) override
    {
        Guard g(S().lock);
        idx_.Sync(S().Get(QStringLiteral("tbrokerchannel")),
                  [](const Table& t, size_t r) {
                      return RBrokerchannel{.SerialNo = t.Int(r, "l_serial_no"), .Name = t.Text(r, "vc_channel_name"),
                                            .Distribution = t.Text(r, "c_distribution"),
                                            .Entrusts = t.Text(r, "vc_entrusts")};
                  },
                  [](const Table& t, size_t r) { return t.Str(r, "l_serial_no"); });
        return idx_.Find(QString::number(SerialNo));
    }
    void FillChannels(QStringList& Items) override
    {
        Guard g(S().lock);
        Items.clear();
        const Table& t = S().Get(QStringLiteral("tbrokerchannel"));
        for (size_t r = 0; r < t.rows.size(); ++r)
            Items << t.Str(r, "l_serial_no") + QLatin1Char('|') + t.Str(r, "vc_channel_name");
    }
private:
    Index<RBrokerchannel> idx_;
};

class BondpropertyImpl final : public Impl<IBondproperty> {
public:
    const RBondproperty* GetBondProperty(const QString& InterCode) override
    {
        Guard g(S().lock);
        idx_.Sync(S().Get(QStringLiteral("tbondproperty")),
                  [](const Table& t, size_t r) {
                      return RBondproperty{.InterCode = t.Text(r, "vc_inter_code"), .FaceRate = t.Num(r, "en_face_rate", 0),
                                           .BeginDate = t.Int(r, "l_begin_date"), .EndDate = t.Int(r, "l_end_date"),
                                           .PayInterestType = t.Text(r, "c_pay_interest_type"),
                                           .PayTimes = t.Int(r, "l_pay_times")};
                  },
                  [](const Table& t, size_t r) { return t.Str(r, "vc_inter_code"); });
        return idx_.Find(InterCode);
    }
private:
    Index<RBondproperty> idx_;
};

class OperconfigureImpl final : public Impl<IOperconfigure> {
public:
    const ROperconfigure* GetParam(const QString& Section, const QString& Key) override
    {
        Guard g(S().lock);
        const int op = LoginOperatorNo().toInt();
        const Table& t = S().Get(QStringLiteral("toperconfigure"));
        for (size_t r = 0; r < t.rows.size(); ++r)
            if (t.Int(r, "l_operator_no") == op && t.Str(r, "vc_section") == Section && t.Str(r, "vc_key") == Key)
                return Keep(op, t.Text(r, "vc_section"), t.Text(r, "vc_key"), t.Text(r, "vc_value"));
        return Keep(op, S().Keep(GbkEncode(Section)), S().Keep(GbkEncode(Key)), "");
    }
    void ReadValue(const QString& Section, const QString& Key, const QString& Default, QString& Value) override
    {
        Guard g(S().lock);
        const int op = LoginOperatorNo().toInt();
        const Table& t = S().Get(QStringLiteral("toperconfigure"));
        for (size_t r = 0; r < t.rows.size(); ++r)
            if (t.Int(r, "l_operator_no") == op && t.Str(r, "vc_section") == Section && t.Str(r, "vc_key") == Key) {
                Value = t.Str(r, "vc_value");
                return;
            }
        Value = Default;
    }
    void WriteValue(const QString& Section, const QString& Key, const QString& Value, void*) override
    {
        Guard g(S().lock);
        bool ok = false;
        const int op = LoginOperatorNo().toInt(&ok);
        if (!ok)
            throw KwError(QStringLiteral("未登录,不能保存操作员参数!"));
        for (const char* sql : {"delete from toperconfigure where l_operator_no = :op and vc_section = :sec and vc_key = :key",
                                "insert into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) "
                                "values (:op, :sec, :key, :val)"}) {
            TKwDataSet q;
            q.SetSyncReq(true);
            q.SetSQLText(QString::fromLatin1(sql));
            q.ParamByName(QStringLiteral("op")).Value = op;
            q.ParamByName(QStringLiteral("sec")).Value = Section;
            q.ParamByName(QStringLiteral("key")).Value = Key;
            if (q.Params().size() > 3)
                q.ParamByName(QStringLiteral("val")).Value = Value;
            q.ExecSQL();
        }
        S().Refresh(QStringLiteral("toperconfigure"));
    }
    int Count() override
    {
        Guard g(S().lock);
        return int(S().Get(QStringLiteral("toperconfigure")).rows.size());
    }
private:
    const ROperconfigure* Keep(int op, const char* section, const char* key, const char* value)
    {
        recs_.push_back(ROperconfigure{.OperatorNo = op, .Section = section, .Key = key, .Value = value});
        return &recs_.back();
    }
    std::deque<ROperconfigure> recs_;
};

class TradetypesImpl final : public Impl<ITradetypes> {
public:
    void GetTradeTypeName(const QString& Type, QString& Name) override
    {
        Guard g(S().lock);
        Name.clear();
        const Table& t = S().Get(QStringLiteral("ttradetype"));
        for (size_t r = 0; r < t.rows.size(); ++r)
            if (t.Str(r, "c_trade_type") == Type)
                Name = t.Str(r, "vc_trade_type_name");
    }
    void FillTradeTypes(QStringList& Items) override
    {
        Guard g(S().lock);
        Items.clear();
        const Table& t = S().Get(QStringLiteral("ttradetype"));
        for (size_t r = 0; r < t.rows.size(); ++r)
            if (Active(t, r))
                Items << t.Str(r, "c_trade_type") + QLatin1Char('|') + t.Str(r, "vc_trade_type_name");
    }
};

class PriceIntervalImpl final : public Impl<IPriceInterval> {
public:
    double GetPriceStep(const QString& Market, const QString& StockType, double Price) override
    {
        Guard g(S().lock);
        const Table& t = S().Get(QStringLiteral("tpriceinterval"));
        for (size_t r = 0; r < t.rows.size(); ++r) {
            if (t.Str(r, "c_market_no") != Market || t.Str(r, "c_stock_type") != StockType)
                continue;
            const double end = t.Num(r, "en_end_price", 0);
            if (Price >= t.Num(r, "en_begin_price", 0) && (end <= 0 || Price < end))
                return t.Num(r, "en_price_step", 0);
        }
        return 0;
    }
    void FillIntervals(QStringList& Items, const QString& Market, const QString& StockType) override
    {
        Guard g(S().lock);
        Items.clear();
        const Table& t = S().Get(QStringLiteral("tpriceinterval"));
        for (size_t r = 0; r < t.rows.size(); ++r)
            if (t.Str(r, "c_market_no") == Market && t.Str(r, "c_stock_type") == StockType)
                Items << t.Str(r, "en_begin_price") + QLatin1Char('|') + t.Str(r, "en_end_price") + QLatin1Char('|') +
                             t.Str(r, "en_price_step");
    }
};

class HgRatioImpl final : public Impl<IHgRatio> {
public:
    double GetRatio(const QString& InterCode, int Date) override
    {
        Guard g(S().lock);
        double ratio = 0;
        const Table& t = S().Get(QStringLiteral("thgratio"));
        for (size_t r = 0; r < t.rows.size(); ++r)  // by begin date: the last one started wins
            if (t.Str(r, "vc_inter_code") == InterCode && t.Int(r, "l_begin_date") <= Date)
                ratio = t.Num(r, "en_ratio", 0);
        return ratio;
    }
    void FillRatios(QStringList& Items, const QString& InterCode) override
    {
        Guard g(S().lock);
        Items.clear();
        const Table& t = S().Get(QStringLiteral("thgratio"));
        for (size_t r = 0; r < t.rows.size(); ++r)
            if (t.Str(r, "vc_inter_code") == InterCode)
                Items << t.Str(r, "l_begin_date") + QLatin1Char('|') + t.Str(r, "en_ratio");
    }
};

class FuturesInfoImpl final : public Impl<IFuturesInfo> {
public:
    const RFuturesinfo* GetFutures(const QString& InterCode) override
    {
        Guard g(S().lock);
        idx_.Sync(S().Get(QStringLiteral("tfuturesinfo")),
                  [](const Table& t, size_t r) {
                      return RFuturesinfo{.InterCode = t.Text(r, "vc_inter_code"), .Market = t.Text(r, "c_market_no"),
                                          .KindCode = t.Text(r, "vc_kind_code"), .Multiple = t.Num(r, "en_multiple", 1),
                                          .MarginRatio = t.Num(r, "en_margin_ratio", 0),
                                          .LastTradeDate = t.Int(r, "l_last_trade_date")};
                  },
                  [](const Table& t, size_t r) { return t.Str(r, "vc_inter_code"); });
        return idx_.Find(InterCode);
    }
    void FillFutures(QStringList& Items, const QString& KindCode) override
    {
        Guard g(S().lock);
        Items.clear();
        const Table& t = S().Get(QStringLiteral("tfuturesinfo"));
        for (size_t r = 0; r < t.rows.size(); ++r)
            if (KindCode.isEmpty() || t.Str(r, "vc_kind_code") == KindCode)
                Items << t.Str(r, "vc_inter_code") + QLatin1Char('|') + t.Str(r, "vc_kind_code") + QLatin1Char('|') +
                             t.Str(r, "c_market_no") + QLatin1Char('|') + t.Str(r, "l_last_trade_date");
    }
    int Count() override
    {
        Guard g(S().lock);
        return int(S().Get(QStringLiteral("tfuturesinfo")).rows.size());
    }
private:
    Index<RFuturesinfo> idx_;
};

class BusinessDealConfigImpl final : public Impl<IBusinessDealConfig> {
public:
    int Count() override
    {
        Guard g(S().lock);
        return int(S().Get(QStringLiteral("tbusinessdealconfig")).rows.size());
    }
    const RBusinessDealConfig* GetConfig(const QString& Business, const QString& Market, const QString& DealKind) override
    {
        Guard g(S().lock);
        idx_.Sync(S().Get(QStringLiteral("tbusinessdealconfig")),
                  [](const Table& t, size_t r) {
                      return RBusinessDealConfig{.Business = t.Text(r, "vc_business"), .Market = t.Text(r, "c_market_no"),
                                                 .DealKind = t.Text(r, "c_deal_kind"), .Flag1 = t.Text(r, "c_flag1"),
                                                 .Flag2 = t.Text(r, "c_flag2")};
                  },
                  [](const Table& t, size_t r) { return Key(t.Str(r, "vc_business"), t.Str(r, "c_market_no"), t.Str(r, "c_deal_kind")); });
        return idx_.Find(Key(Business, Market, DealKind));
    }
private:
    static QString Key(const QString& business, const QString& market, const QString& kind)
    {
        return business + QLatin1Char('|') + market + QLatin1Char('|') + kind;
    }
    Index<RBusinessDealConfig> idx_;
};

class AccountgroupImpl final : public Impl<IAccountgroup> {
public:
    int Count() override
    {
        Guard g(S().lock);
        const Table& t = Groups();
        int n = 0;
        for (size_t r = 0; r < t.rows.size(); ++r)
            n += Active(t, r) ? 1 : 0;
        return n;
    }
    void GetGroupName(int GroupId, QString& Name) override
    {
        Guard g(S().lock);
        Name.clear();
        const Table& t = Groups();
        for (size_t r = 0; r < t.rows.size(); ++r)
            if (Active(t, r) && t.Int(r, "l_group_id") == GroupId)
                Name = t.Str(r, "vc_group_name");
    }
    void FillGroups(QStringList& Items) override { Fill(Items, [](const Table&, size_t) { return true; }); }
    void FillMembers(QStringList& Items, int GroupId) override
    {
        Guard g(S().lock);
        Items.clear();
        const Table& m = Members();
        for (size_t r = 0; r < m.rows.size(); ++r)
            if (m.Int(r, "l_group_id") == GroupId)
                Items << m.Str(r, "l_fund_id") + QLatin1Char('|') + m.Str(r, "l_asset_id") + QLatin1Char('|') +
                             m.Str(r, "l_combi_id");
    }
    bool IsMember(int GroupId, int FundId) override
    {
        Guard g(S().lock);
        const Table& m = Members();
        for (size_t r = 0; r < m.rows.size(); ++r)
            if (m.Int(r, "l_group_id") == GroupId && m.Int(r, "l_fund_id") == FundId)
                return true;
        return false;
    }
    void GroupsOf(int FundId, QString& GroupIds) override
    {
        Guard g(S().lock);
        QStringList ids;
        const Table& m = Members();
        for (size_t r = 0; r < m.rows.size(); ++r)
            if (m.Int(r, "l_fund_id") == FundId && !ids.contains(m.Str(r, "l_group_id")))
                ids << m.Str(r, "l_group_id");
        GroupIds = ids.join(QLatin1Char(','));
    }
    void GetGroupFunds(int GroupId, QString& FundIds) override
    {
        Guard g(S().lock);
        QStringList ids;
        const Table& m = Members();
        for (size_t r = 0; r < m.rows.size(); ++r)
            if (m.Int(r, "l_group_id") == GroupId && !ids.contains(m.Str(r, "l_fund_id")))
                ids << m.Str(r, "l_fund_id");
        FundIds = ids.join(QLatin1Char(','));
    }
    void FillCompanyGroups(QStringList& Items, int CompanyNo) override
    {
        Fill(Items, [CompanyNo](const Table& t, size_t r) { return t.Int(r, "l_company_no") == CompanyNo; });
    }
private:
    static const Table& Groups() { return S().Get(QStringLiteral("taccountgroup")); }
    static const Table& Members() { return S().Get(QStringLiteral("tgroupfundcombi")); }
    template <typename Pred>
    void Fill(QStringList& Items, Pred keep)
    {
        Guard g(S().lock);
        Items.clear();
        const Table& t = Groups();
        for (size_t r = 0; r < t.rows.size(); ++r)
            if (Active(t, r) && keep(t, r))
                Items << t.Str(r, "l_group_id") + QLatin1Char('|') + t.Str(r, "vc_group_name");
    }
};

class SeatImpl final : public Impl<ISeat> {
public:
    const RSeat* GetSeat(const QString& Market, const QString& SeatId) override
    {
        Guard g(S().lock);
        idx_.Sync(S().Get(QStringLiteral("ttradeseat")),
                  [](const Table& t, size_t r) {
                      return RSeat{.SeatId = t.Text(r, "vc_seat_id"), .Market = t.Text(r, "c_market_no"),
                                   .Name = t.Text(r, "vc_seat_name"), .Status = t.Text(r, "c_status")};
                  },
                  [](const Table& t, size_t r) { return t.Str(r, "c_market_no") + QLatin1Char('|') + t.Str(r, "vc_seat_id"); });
        return idx_.Find(Market + QLatin1Char('|') + SeatId);
    }
    void FillSeats(QStringList& Items, const QString& Market) override
    {
        Guard g(S().lock);
        Items.clear();
        const Table& t = S().Get(QStringLiteral("ttradeseat"));
        for (size_t r = 0; r < t.rows.size(); ++r)
            if (Active(t, r) && (Market.isEmpty() || t.Str(r, "c_market_no") == Market))
                Items << t.Str(r, "vc_seat_id") + QLatin1Char('|') + t.Str(r, "vc_seat_name") + QLatin1Char('|') +
                             t.Str(r, "c_market_no");
    }
private:
    Index<RSeat> idx_;
};

class BusinFlagImpl final : public Impl<IBusinFlag> {
public:
    void GetBusinFlagName(int Flag, QString& Name) override
    {
        Guard g(S().lock);
        Name.clear();
        const Table& t = S().Get(QStringLiteral("tbusinflag"));
        for (size_t r = 0; r < t.rows.size(); ++r)
            if (t.Int(r, "l_busin_flag") == Flag)
                Name = t.Str(r, "vc_busin_name");
    }
    void FillBusinFlags(QStringList& Items) override
    {
        Guard g(S().lock);
        Items.clear();
        const Table& t = S().Get(QStringLiteral("tbusinflag"));
        for (size_t r = 0; r < t.rows.size(); ++r)
            if (Active(t, r))
                Items << t.Str(r, "l_busin_flag") + QLatin1Char('|') + t.Str(r, "vc_busin_name");
    }
};

class TradeRivalImpl final : public Impl<ITradeRival> {
public:
    const RTradeRival* GetRival(int RivalId) override
    {
        Guard g(S().lock);
        idx_.Sync(S().Get(QStringLiteral("ttraderival")),
                  [](const Table& t, size_t r) {
                      return RTradeRival{.RivalId = t.Int(r, "l_rival_id"), .Code = t.Text(r, "vc_rival_code"),
                                         .Name = t.Text(r, "vc_rival_name"), .Type = t.Text(r, "c_rival_type")};
                  },
                  [](const Table& t, size_t r) { return t.Str(r, "l_rival_id"); });
        return idx_.Find(QString::number(RivalId));
    }
    void FillRivals(QStringList& Items, const QString& Type) override
    {
        Guard g(S().lock);
        Items.clear();
        const Table& t = S().Get(QStringLiteral("ttraderival"));
        for (size_t r = 0; r < t.rows.size(); ++r)
            if (Active(t, r) && (Type.isEmpty() || t.Str(r, "c_rival_type") == Type))
                Items << t.Str(r, "l_rival_id") + QLatin1Char('|') + t.Str(r, "vc_rival_name") + QLatin1Char('|') +
                             t.Str(r, "vc_rival_code");
    }
private:
    Index<RTradeRival> idx_;
};

class FutureKindImpl final : public Impl<IFutureKind> {
public:
    const RFutureKind* GetKind(const QString& Market, const QString& KindCode) override
    {
        Guard g(S().lock);
        idx_.Sync(S().Get(QStringLiteral("tfuturekind")),
                  [](const Table& t, size_t r) {
                      return RFutureKind{.KindCode = t.Text(r, "vc_kind_code"), .Market = t.Text(r, "c_market_no"),
                                         .Name = t.Text(r, "vc_kind_name"), .Multiple = t.Num(r, "en_multiple", 1)};
                  },
                  [](const Table& t, size_t r) { return t.Str(r, "c_market_no") + QLatin1Char('|') + t.Str(r, "vc_kind_code"); });
        return idx_.Find(Market + QLatin1Char('|') + KindCode);
    }
    void FillKinds(QStringList& Items, const QString& Market) override
    {
        Guard g(S().lock);
        Items.clear();
        const Table& t = S().Get(QStringLiteral("tfuturekind"));
        for (size_t r = 0; r < t.rows.size(); ++r)
            if (Active(t, r) && (Market.isEmpty() || t.Str(r, "c_market_no") == Market))
                Items << t.Str(r, "vc_kind_code") + QLatin1Char('|') + t.Str(r, "vc_kind_name") + QLatin1Char('|') +
                             t.Str(r, "c_market_no");
    }
private:
    Index<RFutureKind> idx_;
};

class InvestFundInfoImpl final : public Impl<IInvestFundInfo> {
public:
    const RInvestFundinfo* GetInvestFund(const QString& InterCode) override
    {
        Guard g(S().lock);
        idx_.Sync(S().Get(QStringLiteral("tinvestfundinfo")),
                  [](const Table& t, size_t r) {
                      return RInvestFundinfo{.InterCode = t.Text(r, "vc_inter_code"), .Name = t.Text(r, "vc_fund_name"),
                                             .Company = t.Text(r, "vc_fund_company"),
                                             .FundType = t.Text(r, "c_fund_type"), .Nav = t.Num(r, "en_nav", 0),
                                             .NavDate = t.Int(r, "l_nav_date")};
                  },
                  [](const Table& t, size_t r) { return t.Str(r, "vc_inter_code"); });
        return idx_.Find(InterCode);
    }
    void FillInvestFunds(QStringList& Items, const QString& FundType) override
    {
        Guard g(S().lock);
        Items.clear();
        const Table& t = S().Get(QStringLiteral("tinvestfundinfo"));
        for (size_t r = 0; r < t.rows.size(); ++r)
            if (FundType.isEmpty() || t.Str(r, "c_fund_type") == FundType)
                Items << t.Str(r, "vc_inter_code") + QLatin1Char('|') + t.Str(r, "vc_fund_name") + QLatin1Char('|') +
                             t.Str(r, "vc_fund_company");
    }
private:
    Index<RInvestFundinfo> idx_;
};

class OtcdeskConfigImpl final : public Impl<IOtcdeskConfig> {
public:
    void GetValue(const QString& Key, const QString& Default, QString& Value) override
    {
        Guard g(S().lock);
        const Table& t = S().Get(QStringLiteral("totcdeskconfig"));
        for (size_t r = 0; r < t.rows.size(); ++r)
            if (t.Str(r, "vc_config_key") == Key) {
                Value = t.Str(r, "vc_config_value");
                return;
            }
        Value = Default;
    }
    void FillConfigs(QStringList& Items) override
    {
        Guard g(S().lock);
        Items.clear();
        const Table& t = S().Get(QStringLiteral("totcdeskconfig"));
        for (size_t r = 0; r < t.rows.size(); ++r)
            Items << t.Str(r, "vc_config_key") + QLatin1Char('|') + t.Str(r, "vc_config_value");
    }
};

class RealdealImpl final : public Impl<IRealdeal> {
public:
    int Count() override
    {
        Guard g(S().lock);
        return int(S().Get(QStringLiteral("trealdeal")).rows.size());
    }
    void FillDeals(QStringList& Items, const QString& CombiIds, const QString& Sep) override
    {
        Guard g(S().lock);
        Items.clear();
        const Table& t = S().Get(QStringLiteral("trealdeal"));
        for (size_t r = 0; r < t.rows.size(); ++r)
            if (InLimit(t.Str(r, "l_combi_id"), CombiIds, Sep))
                Items << t.Str(r, "l_deal_no") + QLatin1Char('|') + t.Str(r, "vc_inter_code") + QLatin1Char('|') +
                             t.Str(r, "c_entrust_direction") + QLatin1Char('|') + t.Str(r, "en_deal_amount") +
                             QLatin1Char('|') + t.Str(r, "en_deal_price") + QLatin1Char('|') + t.Str(r, "l_deal_time");
    }
};

template <typename I, typename T>
void Hand(I** out)
{
    static T instance;
    if (out) {
        instance.AddRef();
        *out = &instance;
    }
}

// Exports raise std::runtime_error (the binding turns it into the framework's error).
template <typename I, typename T>
void HandGuarded(I** out)
{
    try {
        Hand<I, T>(out);
    } catch (const KwError& e) {
        throw std::runtime_error(e.message().toStdString());
    }
}

}  // namespace

TARN_EXPORT void SystemInfo(ISystemInfo** out) { HandGuarded<ISystemInfo, SystemInfoImpl>(out); }
TARN_EXPORT void SysParameter(ISysParameter** out) { HandGuarded<ISysParameter, SysParameterImpl>(out); }
TARN_EXPORT void StockInfo(IStockInfo** out) { HandGuarded<IStockInfo, StockInfoImpl>(out); }
TARN_EXPORT void FundInfo(IFundInfo** out) { HandGuarded<IFundInfo, FundInfoImpl>(out); }
TARN_EXPORT void Asset(IAsset** out) { HandGuarded<IAsset, AssetImpl>(out); }
TARN_EXPORT void Combi(ICombi** out) { HandGuarded<ICombi, CombiImpl>(out); }
TARN_EXPORT void EntrustDirection(IEntrustDirection** out) { HandGuarded<IEntrustDirection, EntrustDirectionImpl>(out); }
TARN_EXPORT void StockType(IStockType** out) { HandGuarded<IStockType, StockTypeImpl>(out); }
TARN_EXPORT void Operator(IOperator** out) { HandGuarded<IOperator, OperatorImpl>(out); }
TARN_EXPORT void Marketinfo(IMarketinfo** out) { HandGuarded<IMarketinfo, MarketinfoImpl>(out); }
TARN_EXPORT void Dictionary(IDictionary** out) { HandGuarded<IDictionary, DictionaryImpl>(out); }
TARN_EXPORT void Opmenurights(IOpmenurights** out) { HandGuarded<IOpmenurights, OpmenurightsImpl>(out); }
TARN_EXPORT void Companyinfo(ICompanyinfo** out) { HandGuarded<ICompanyinfo, CompanyinfoImpl>(out); }
TARN_EXPORT void EntrustDirectionDetail(IEntrustDirectionDetail** out)
{
    HandGuarded<IEntrustDirectionDetail, EntrustDirectionDetailImpl>(out);
}
TARN_EXPORT void Entruststockholder(IEntrustStockHolder** out) { HandGuarded<IEntrustStockHolder, EntrustStockHolderImpl>(out); }
TARN_EXPORT void Tradeseat(ITradeseat** out) { HandGuarded<ITradeseat, TradeseatImpl>(out); }
TARN_EXPORT void Currencyinfo(ICurrencyinfo** out) { HandGuarded<ICurrencyinfo, CurrencyinfoImpl>(out); }
TARN_EXPORT void Brokerchannel(IBrokerchannel** out) { HandGuarded<IBrokerchannel, BrokerchannelImpl>(out); }
TARN_EXPORT void Operconfigure(IOperconfigure** out) { HandGuarded<IOperconfigure, OperconfigureImpl>(out); }
TARN_EXPORT void Tradetypes(ITradetypes** out) { HandGuarded<ITradetypes, TradetypesImpl>(out); }
TARN_EXPORT void Priceinterval(IPriceInterval** out) { HandGuarded<IPriceInterval, PriceIntervalImpl>(out); }
TARN_EXPORT void HgRatio(IHgRatio** out) { HandGuarded<IHgRatio, HgRatioImpl>(out); }
TARN_EXPORT void Bondproperty(IBondproperty** out) { HandGuarded<IBondproperty, BondpropertyImpl>(out); }
TARN_EXPORT void FuturesInfo(IFuturesInfo** out) { HandGuarded<IFuturesInfo, FuturesInfoImpl>(out); }
TARN_EXPORT void Seat(ISeat** out) { HandGuarded<ISeat, SeatImpl>(out); }
TARN_EXPORT void BusinFlag(IBusinFlag** out) { HandGuarded<IBusinFlag, BusinFlagImpl>(out); }
TARN_EXPORT void TradeRival(ITradeRival** out) { HandGuarded<ITradeRival, TradeRivalImpl>(out); }
TARN_EXPORT void FutureKind(IFutureKind** out) { HandGuarded<IFutureKind, FutureKindImpl>(out); }
TARN_EXPORT void InvestFundInfo(IInvestFundInfo** out) { HandGuarded<IInvestFundInfo, InvestFundInfoImpl>(out); }
TARN_EXPORT void OtcdeskConfig(IOtcdeskConfig** out) { HandGuarded<IOtcdeskConfig, OtcdeskConfigImpl>(out); }
TARN_EXPORT void Realdeal(IRealdeal** out) { HandGuarded<IRealdeal, RealdealImpl>(out); }
TARN_EXPORT void Accountgroup(IAccountgroup** out) { HandGuarded<IAccountgroup, AccountgroupImpl>(out); }
TARN_EXPORT void BusinessDealConfig(IBusinessDealConfig** out)
{
    HandGuarded<IBusinessDealConfig, BusinessDealConfigImpl>(out);
}

// The funds an operator may see are those of the login's company; the column comes from the
// calling code, never from what a user typed.
TARN_EXPORT void GetRightLimitSQL(char16_t* condition, int size, const char16_t* column, const char16_t*,
                                  const char16_t*, const char16_t*)
{
    QString company;
    try {
        GetCompanyNo(company);
    } catch (const KwError&) {
    }
    bool ok = false;
    const int no = company.remove(QLatin1Char(',')).toInt(&ok);
    const QString col = FromExportText(column);
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    if (!ok || !name.match(col).hasMatch()) {
        ToExportText(QStringLiteral("1=0"), condition, size);  // nothing visible rather than everything
        return;
    }
    ToExportText(col + QStringLiteral(" in (select l_fund_id from tfundinfo where l_company_no = %1)").arg(no), condition,
                 size);
}

TARN_EXPORT void RefreshMemStore(const char16_t* tables)
{
    try {
        Store& s = Store::Instance();
        std::lock_guard<std::recursive_mutex> g(s.lock);
        s.Refresh(FromExportText(tables));
    } catch (const KwError& e) {
        throw std::runtime_error(e.message().toStdString());
    }
}

// The host's server time; the export itself sits in memstoreclock.cpp, apart from the
// framework's wrapper of the same name.
long long MemStoreHostNowMs()
{
    try {
        return GetSystemDateTime().toMSecsSinceEpoch();
    } catch (...) {
        return QDateTime::currentMSecsSinceEpoch();
    }
}
