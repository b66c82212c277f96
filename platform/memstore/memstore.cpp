// Our reference-data cache library: tables read from the back office through the query gate
// on first use, reloaded on RefreshMemStore, served as records and "key|name|..." lists.
// One instance per process, whichever deliverable asks first.

#include "framework/data/common/currencyrate.h"
#include "framework/data/common/exportdef.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/kwdataset.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

// What the cache knows of one table, said once: the read order, the columns a record is
// found by (joined by '|'), the columns of a "a|b|c" list entry, and whether lists leave out
// rows whose c_status is set to anything but "1".
struct TableDef {
    // The name is pasted into the select text and compared with the lower-cased names given to
    // Refresh, so it must be written in lower case or a refresh by name would not match it.
    const char* name;
    // Raw "order by" text. Several getters lean on it: where more than one row fits, the first or
    // the last one answers, so changing an order here can change which record or value is
    // returned.
    const char* order;
    // Looked-up keys must be built in the same order as these columns. A table with no key columns
    // gives an empty key for each row, so it is read by walking its rows rather than through
    // Index.
    std::initializer_list<const char*> key;
    std::initializer_list<const char*> list;
    // Applied by Listed and so by FillList. Look-ups by key do not test it: a record of an
    // inactive row is still found.
    bool activeOnly;
    // Followed by Refresh after the named table, one link at a time until null, so a chain of
    // companions must end and never lead back to itself. LoadAll does not follow it; there a
    // companion is loaded because it stands in kTables too.
    const TableDef* companion = nullptr;  // reloaded with this one: what its rows are read with
};

const TableDef kSysParameter{"tsysparameter", "l_serial_no", {"l_serial_no"}, {}, false};
// No key and no list columns: SystemInfoImpl reads the first row in l_system_id order and ignores
// the rest.
const TableDef kSystemInfo{"tsysteminfo", "l_system_id", {}, {}, false};
const TableDef kStockInfo{"tstockinfo",
                          "vc_inter_code",
                          {"vc_inter_code"},
                          {"vc_report_code", "vc_stock_name", "vc_inter_code", "c_market_no", "c_stock_type"},
                          false};
const TableDef kFundInfo{
    "tfundinfo", "l_fund_id", {"l_fund_id"}, {"l_fund_id", "vc_fund_name", "c_fund_kind", "vc_fund_code"}, false};
const TableDef kAsset{
    "tasset", "l_asset_id", {"l_asset_id"}, {"l_asset_id", "vc_asset_name", "vc_asset_no", "l_fund_id"}, false};
const TableDef kCombi{
    "tcombi", "l_combi_id", {"l_combi_id"}, {"l_combi_id", "vc_combi_name", "l_fund_id", "l_asset_id"}, false};
// The key starts with the market, so a row without one is stored as "|direction". GetDirection
// falls back to that form when the market has no row of its own.
const TableDef kEntrustDirection{"tentrustdirection",
                                 "c_entrust_direction",
                                 {"c_market_no", "c_entrust_direction"},
                                 {"c_entrust_direction", "vc_direction_name", "c_direction_flag"},
                                 false};
const TableDef kStockType{"tstocktype",
                          "c_stock_type, c_market_no",
                          {"c_market_no", "c_stock_type"},
                          {"c_stock_type", "vc_stock_type_name"},
                          false};
const TableDef kOperator{"toperator", "l_operator_no", {"l_operator_no"}, {"l_operator_no", "vc_operator_name"}, false};
const TableDef kDictionary{"tdictionary",
                           "l_dictionary_no, l_order, vc_item_code",
                           {"l_dictionary_no", "vc_item_code"},
                           {"vc_item_code", "vc_item_name"},
                           false};
const TableDef kMarketInfo{"tmarketinfo", "c_market_no", {"c_market_no"}, {"c_market_no", "vc_market_name"}, false};
const TableDef kOpMenuRights{"topmenurights", "l_operator_no, vc_menu_no", {"l_operator_no", "vc_menu_no"}, {}, false};
const TableDef kCompanyInfo{"tcompanyinfo", "l_company_no", {"l_company_no"}, {}, false};
// l_order within the market decides the order in which directions are offered, since Offered keeps
// the first row it meets of each direction. With no list columns, FillList on this table would
// give empty entries.
const TableDef kMarketDirection{
    "tmarketdirection", "c_market_no, l_order, c_entrust_direction, c_stock_type", {}, {}, false};
const TableDef kEntrustPriceType{"tentrustpricetype",
                                 "c_market_no, c_entrust_direction, c_price_type",
                                 {"c_market_no", "c_entrust_direction", "c_price_type"},
                                 {"c_price_type", "vc_price_type_name"},
                                 false};
// The stockholder id comes last in the order, so when a fund has several accounts on one market
// the key look-up answers with the one that sorts first.
const TableDef kEntrustStockholder{
    "tentruststockholder", "l_fund_id, c_market_no, vc_stockholder_id", {"l_fund_id", "c_market_no"}, {}, true};
const TableDef kStockholder{"tstockholder", "vc_stockholder_id", {"vc_stockholder_id"}, {}, false};
const TableDef kTradeSeat{"ttradeseat",
                          "c_market_no, vc_seat_id",
                          {"c_market_no", "vc_seat_id"},
                          {"vc_seat_id", "vc_seat_name", "c_market_no"},
                          true};
const TableDef kCurrencyInfo{
    "tcurrencyinfo", "vc_currency_no", {"vc_currency_no"}, {"vc_currency_no", "vc_currency_name"}, true};
const TableDef kBroker{"tbroker", "vc_broker_no", {"vc_broker_no"}, {"vc_broker_no", "vc_broker_name"}, false};
const TableDef kBrokerChannel{"tbrokerchannel", "l_serial_no", {"l_serial_no"}, {"l_serial_no", "vc_channel_name"}, false};
const TableDef kBondProperty{"tbondproperty", "vc_inter_code", {"vc_inter_code"}, {}, false};
const TableDef kTradeType{"ttradetype", "c_trade_type", {"c_trade_type"}, {"c_trade_type", "vc_trade_type_name"}, true};
const TableDef kDimNode{"ttradetypes", "l_serial_id", {"l_serial_id"}, {"l_serial_id", "vc_trade_name"}, false};
// The list entries leave out market and type, because FillIntervals has already narrowed the rows
// to one market and one type.
const TableDef kPriceInterval{"tpriceinterval",
                              "c_market_no, c_stock_type, en_begin_price",
                              {},
                              {"en_begin_price", "en_end_price", "en_price_step"},
                              false};
// Futures ticks by kind and price-interval class, a contract's own row before its kind's.
const TableDef kFutureTick{"tfuturepriceinterval", "vc_kind_code, c_interval_class, vc_inter_code", {}, {}, false};
// The begin date must stay in the order: GetRatio walks all rows of a security and lets a later
// row overwrite an earlier one.
const TableDef kHgRatio{"thgratio", "vc_inter_code, l_begin_date", {}, {"l_begin_date", "en_ratio"}, false};
const TableDef kOperConfigure{
    "toperconfigure", "l_operator_no, vc_section, vc_key", {"l_operator_no", "vc_section", "vc_key"}, {}, false};
const TableDef kFuturesInfo{"tfuturesinfo",
                            "vc_inter_code",
                            {"vc_inter_code"},
                            {"vc_inter_code", "vc_kind_code", "c_market_no", "l_last_trade_date"},
                            false};
const TableDef kBusinFlag{"tbusinflag", "l_busin_flag", {"l_busin_flag"}, {"l_busin_flag", "vc_busin_name"}, true};
const TableDef kTradeRival{
    "ttraderival", "l_rival_id", {"l_rival_id"}, {"l_rival_id", "vc_rival_name", "vc_rival_code"}, true};
const TableDef kTradeRivalTemplate{"ttraderivaltemplate", "l_fund_id, l_rival_id", {"l_fund_id", "l_rival_id"}, {}, false};
const TableDef kRivalGroupDetail{"ttraderivalgroupdetail", "l_group_id, l_rival_id", {}, {}, false};
// A template applies to a counterparty through its groups' members.
const TableDef kRivalGroupTemplate{"trivalgrouptemplate", "l_serial_id", {"l_serial_id"}, {}, false, &kRivalGroupDetail};
const TableDef kFutureKind{"tfuturekind",
                           "c_market_no, vc_kind_code",
                           {"c_market_no", "vc_kind_code"},
                           {"vc_kind_code", "vc_kind_name", "c_market_no"},
                           true};
const TableDef kInvestFundInfo{
    "tinvestfundinfo", "vc_inter_code", {"vc_inter_code"}, {"vc_inter_code", "vc_fund_name", "vc_fund_company"}, false};
const TableDef kOtcdeskConfig{
    "totcdeskconfig", "vc_config_key", {"vc_config_key"}, {"vc_config_key", "vc_config_value"}, false};
const TableDef kRealDeal{
    "trealdeal",
    "l_deal_no",
    {"l_deal_no"},
    {"l_deal_no", "vc_inter_code", "c_entrust_direction", "en_deal_amount", "en_deal_price", "l_deal_time"},
    false};
const TableDef kAccountGroup{"taccountgroup", "l_group_id", {"l_group_id"}, {"l_group_id", "vc_group_name"}, true};
// The same rows are read both ways, the funds of a group and the groups of a fund. A fund can
// stand in several rows of one group, once per unit or combination, which is why Distinct removes
// repeats.
const TableDef kGroupFundCombi{"tgroupfundcombi",
                               "l_group_id, l_fund_id, l_asset_id, l_combi_id",
                               {},
                               {"l_fund_id", "l_asset_id", "l_combi_id"},
                               false};
// Each operator's query ('1') and operate ('2') rights on funds, units and combinations.
const TableDef kOpFundRight{"topfundright", "l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id", {}, {}, false};
const TableDef kBusinessDealConfig{"tbusinessdealconfig",
                                   "vc_business, c_market_no, c_deal_kind",
                                   {"vc_business", "c_market_no", "c_deal_kind"},
                                   {},
                                   false};

// What the order services read beside the channel and price-type rows.
const TableDef kChannelRoute{"tchannelroute", "l_channel_serial", {"l_channel_serial"}, {}, false};
const TableDef kPriceTypeInfo{"tpricetypeinfo", "c_price_type", {"c_price_type"}, {}, false};

// The tables that LoadAll loads and that Refresh can find by name; its length is the total
// reported by GetMemInitCnt. A definition left out of it would still load on first use through Tab
// but could not be refreshed by name. The addresses of the definitions are also the keys of the
// store's maps, so these must stay pointers to the objects above and not to copies.
const TableDef* const kTables[] = {
    &kSysParameter,
    &kSystemInfo,
    &kStockInfo,
    &kFundInfo,
    &kAsset,
    &kCombi,
    &kEntrustDirection,
    &kStockType,
    &kOperator,
    &kDictionary,
    &kMarketInfo,
    &kOpMenuRights,
    &kCompanyInfo,
    &kMarketDirection,
    &kEntrustPriceType,
    &kEntrustStockholder,
    &kStockholder,
    &kTradeSeat,
    &kCurrencyInfo,
    &kBrokerChannel,
    &kBondProperty,
    &kTradeType,
    &kPriceInterval,
    &kFutureTick,
    &kHgRatio,
    &kOperConfigure,
    &kFuturesInfo,
    &kBusinFlag,
    &kTradeRival,
    &kTradeRivalTemplate,
    &kRivalGroupDetail,
    &kRivalGroupTemplate,
    &kFutureKind,
    &kInvestFundInfo,
    &kOtcdeskConfig,
    &kRealDeal,
    &kAccountGroup,
    &kGroupFundCombi,
    &kBusinessDealConfig,
    &kOpFundRight,
    &kChannelRoute,
    &kPriceTypeInfo,
    &kDimNode,
    &kBroker,  // the brokers of the liquidation accounts
};

// One loaded copy of a table; never changed nor freed once published, so it is read without
// a lock and records pointing into it stay valid.
struct Table {
    // Points at one of the constant definitions above, which outlive each loaded copy.
    const TableDef* def = nullptr;
    QHash<QString, int> cols;                   // lower-case name -> index
    // Cells stand in the field order of the query, so a row is indexed with the numbers kept in
    // cols. NULL and empty text are both stored as an empty cell and cannot be told apart later.
    std::vector<std::vector<QByteArray>> rows;  // GBK, zero-terminated by QByteArray
    // Column numbers of the definition's key and list names, -1 for a name the table lacks. They
    // are worked out once after loading and have to be worked out again when a change adds
    // columns, as AddRealdeal does.
    std::vector<int> keyCols, listCols;
    // Stays -1 for a table without c_status; the status text then reads as empty and each row
    // counts as active.
    int statusCol = -1;

    size_t Count() const { return rows.size(); }
    // -1 for a column the table lacks: its cells read as empty.
    int Col(const char* name) const { return cols.value(QString::fromLatin1(name), -1); }
    // Keeps the position of each name even when its column is missing (-1 is put there), so c[3]
    // in a record maker is the fourth name of its list whatever the table really has.
    std::vector<int> Cols(std::initializer_list<const char*> names) const
    {
        std::vector<int> out;
        out.reserve(names.size());
        for (const char* n : names)
            out.push_back(Col(n));
        return out;
    }
    // The pointer leads into the row's own bytes and lives as long as this copy. That is why
    // records can carry it without copying the text.
    const char* Text(size_t row, int col) const { return col < 0 ? "" : rows[row][size_t(col)].constData(); }
    // Decodes on each call, so a loop over a large table pays for it per cell; StockInfoImpl keeps
    // decoded search rows for that reason.
    QString Str(size_t row, int col) const { return GbkDecode(Text(row, col)); }
    // Text that is not a whole number, an empty cell and a missing column all read as 0. Callers
    // that must tell "no number" from 0 have to look at the text.
    int Int(size_t row, int col) const { return QByteArray(Text(row, col)).toInt(); }
    // The default stands in for an empty, missing or unreadable cell, not for a stored zero: with
    // a default of 8, "" gives 8 but "0" gives 0.
    double Num(size_t row, int col, double dflt) const
    {
        bool ok = false;
        const double v = QByteArray(Text(row, col)).toDouble(&ok);
        return ok ? v : dflt;
    }
    // Empty cells keep their place between the bars, so the number of parts is fixed by the column
    // list: cells "7" and "A1" give "7|A1", and a missing first column gives "|A1".
    QString Joined(size_t row, const std::vector<int>& cs) const
    {
        QString out;
        for (size_t i = 0; i < cs.size(); ++i) {
            if (i)
                out += QLatin1Char('|');
            out += Str(row, cs[i]);
        }
        return out;
    }
    QString Key(size_t row) const { return Joined(row, keyCols); }
    QString Entry(size_t row) const { return Joined(row, listCols); }
    // An empty status counts as active. Otherwise the text must be exactly "1": "0", "2" and "10"
    // are all inactive.
    bool Active(size_t row) const
    {
        const char* status = Text(row, statusCol);
        return !*status || (status[0] == '1' && !status[1]);
    }
    bool Listed(size_t row) const { return !def->activeOnly || Active(row); }
};

std::shared_ptr<const Table> LoadTable(const TableDef& def)
{
    // The load takes no lock itself; the callers in Store hold the table's load lock around it. An
    // error raised by the query passes through before anything is published, so the copy in use
    // stays as it was.
    TKwDataSet q;
    q.SetSyncReq(true);
    // Both names come from the constant definitions above, never from a caller, which is what
    // allows them to be joined into the statement as plain text.
    q.SetSQLText(QStringLiteral("select * from ") + QLatin1String(def.name) + QStringLiteral(" order by ") +
                 QLatin1String(def.order));
    q.Open();
    auto t = std::make_shared<Table>();
    t->def = &def;
    const int n = q.FieldCount();
    for (int i = 0; i < n; ++i)
        t->cols.insert(q.Fields(i).FieldName().toLower(), i);
    // Has to come after the column names are filled in, because Cols looks them up there; done
    // earlier, each index would be -1 and keys and entries would be blank.
    t->keyCols = t->Cols(def.key);
    t->listCols = t->Cols(def.list);
    t->statusCol = t->Col("c_status");
    for (q.First(); !q.Eof(); q.Next()) {
        std::vector<QByteArray> row;
        row.reserve(size_t(n));
        // The text is turned to GBK once here, so the records can hand out plain char pointers and
        // the getters decode only what they return as QString.
        for (int i = 0; i < n; ++i)
            row.push_back(q.Fields(i).IsNull() ? QByteArray("") : GbkEncode(q.Fields(i).AsString()));
        t->rows.push_back(std::move(row));
    }
    return t;
}

// The published copies. The store's lock guards only its maps; the back-office round trip of
// a load runs outside it, under the table's own load lock, so a slow table stalls only the
// readers of that table.
class Store {
public:
    // A function-local static is created on the first call and its creation is thread-safe in C++,
    // so two getters starting together share one store.
    static Store& Instance()
    {
        static Store store;
        return store;
    }

    // Looks, takes the table's load lock, looks again and only then loads, so readers arriving
    // together cause one query. If the load raises, nothing is stored and the next call tries
    // again. The reference returned stays valid after a refresh, but goes on showing the old rows;
    // call again to see new ones.
    const Table& Get(const TableDef& def)
    {
        {
            // This guard must end before LoadLock is called, since LoadLock takes the same
            // non-recursive mutex.
            std::lock_guard<std::mutex> g(lock_);
            if (const auto it = current_.find(&def); it != current_.end())
                return *it->second;
        }
        // Lock order throughout the store: the table's load lock first, then lock_ for short map
        // accesses inside it. Taking them the other way round could leave two threads waiting for
        // each other.
        std::lock_guard<std::mutex> loading(LoadLock(def));
        {
            std::lock_guard<std::mutex> g(lock_);
            if (const auto it = current_.find(&def); it != current_.end())
                return *it->second;  // another reader loaded it meanwhile
        }
        return Publish(def, LoadTable(def));
    }
    // Names are parted by comma, semicolon, bar or white space and compared without regard to
    // case: "TStockInfo; tcombi" reloads two tables. A name that matches no table is passed over
    // silently. An error stops the run, so names after the failing one keep their current copy.
    void Refresh(const QString& names)
    {
        for (const QString& raw : names.split(QRegularExpression(QStringLiteral("[,;|\\s]+")), Qt::SkipEmptyParts)) {
            const QString name = raw.toLower();
            for (const TableDef* def : kTables)
                if (name == QLatin1String(def->name)) {
                    // Refreshing trivalgrouptemplate, for instance, also reloads
                    // ttraderivalgroupdetail. Each table is locked, loaded and published by
                    // itself, so for a moment a reader may see the new templates together with the
                    // old members.
                    for (const TableDef* d = def; d; d = d->companion) {
                        std::lock_guard<std::mutex> loading(LoadLock(*d));
                        Publish(*d, LoadTable(*d));  // the old copy stays readable
                    }
                }
        }
    }
    // A changed copy of a table takes the place of the current one; readers keep the old.
    template <typename Fn>
    bool Change(const TableDef& def, Fn change)
    {
        // Makes sure there is a copy to start from. It must come before the load lock is taken,
        // because Get takes that same lock when the table is not loaded yet.
        Get(def);
        // Held from reading the current copy to publishing the changed one. Without it, two
        // changes, or a change and a reload, could start from the same copy and the later one
        // would drop the other's work.
        std::lock_guard<std::mutex> loading(LoadLock(def));
        std::shared_ptr<const Table> cur;
        {
            std::lock_guard<std::mutex> g(lock_);
            cur = current_[&def];
        }
        // The rows are copied, while QByteArray shares the bytes until a cell is written. A write
        // gives the cell new bytes, so records that point into the old copy keep their text.
        auto copy = std::make_shared<Table>(*cur);
        // A change that found nothing to do leaves no trace: the private copy is dropped, the
        // published one stays, and indexes built on it need no rebuild.
        if (!change(*copy))
            return false;
        Publish(def, copy);
        return true;
    }
    // Loads every table; the position counts the tables done.
    void LoadAll()
    {
        // Reset at the start so a caller following the position sees this run and not the end of
        // an earlier one.
        position_ = 0;
        for (const TableDef* def : kTables) {
            // Loads even when a copy exists, since a full refresh uses this too. The lock is per
            // table and released after each, so readers wait at most for the table being loaded.
            std::lock_guard<std::mutex> loading(LoadLock(*def));
            Publish(*def, LoadTable(*def));
            // Counted after publishing, so a position of 5 means the first five tables of kTables
            // can be read without a load.
            ++position_;
        }
    }
    int Position() const { return position_.load(); }
    // Forgets the current copies (the next read loads again); records handed out stay valid.
    void FreeAll()
    {
        // Clears only current_. kept_ still owns the copies, which is what keeps handed-out
        // pointers valid. A load already under way is not stopped and publishes its table after
        // the clearing.
        std::lock_guard<std::mutex> g(lock_);
        current_.clear();
        position_ = 0;
    }
    // Texts made by the cache itself live as long as the process.
    const char* Keep(const QByteArray& text)
    {
        // For texts that do not stand in a loaded table, such as the login operator's number. The
        // text goes into a deque, whose elements do not move when more are added at the end, so
        // the pointer returned stays good.
        std::lock_guard<std::mutex> g(lock_);
        texts_.push_back(text);
        return texts_.back().constData();
    }

private:
    // Creates the mutex when a table is first asked for. The reference can be used after lock_ is
    // released because a std::map does not move its elements on insertion and no entry is removed.
    std::mutex& LoadLock(const TableDef& def)
    {
        std::lock_guard<std::mutex> g(lock_);
        return loadLocks_[&def];
    }
    // The caller must hold the table's load lock; Get, Refresh, Change and LoadAll do. Readers
    // switch to the new copy with their next Get, all at once, as only the pointer in the map
    // changes.
    const Table& Publish(const TableDef& def, std::shared_ptr<const Table> fresh)
    {
        std::lock_guard<std::mutex> g(lock_);
        current_[&def] = fresh;
        kept_.push_back(fresh);
        return *fresh;
    }
    std::mutex lock_;
    // One lock per table, kept apart from the copies so that FreeAll can drop the copies while a
    // load is holding one.
    std::map<const TableDef*, std::mutex> loadLocks_;
    std::map<const TableDef*, std::shared_ptr<const Table>> current_;
    // Owns each copy ever published and is not emptied. Besides keeping records valid, this means
    // the address of an old copy is never reused, so the getters can tell a reload by comparing
    // addresses alone.
    std::vector<std::shared_ptr<const Table>> kept_;
    std::deque<QByteArray> texts_;
    // Atomic because Position is asked from another thread without taking lock_.
    std::atomic<int> position_{0};
};

// May wait for a back-office query on first use and may raise its error. The getters therefore
// call it before taking their own lock_, so a slow load does not block callers who need only
// records already built.
const Table& Tab(const TableDef& def)
{
    return Store::Instance().Get(def);
}

// The listed rows of a table that Keep accepts, as their list entries.
template <typename Keep>
void FillList(QStringList& Items, const Table& t, Keep keep)
{
    // Emptied before anything else, so a list with no matching rows comes back empty rather than
    // with the caller's former items.
    Items.clear();
    // Keep is asked once for each listed row, in table order. FillStockTypes relies on this, since
    // its test remembers the types it has already let through.
    for (size_t r = 0; r < t.Count(); ++r)
        if (t.Listed(r) && keep(r))
            Items << t.Entry(r);
}
void FillList(QStringList& Items, const Table& t)
{
    FillList(Items, t, [](size_t) { return true; });
}

// Records of one table, rebuilt when a reload gives a new copy; older records are kept.
// Make is called once per copy with the table and returns the per-row record maker, so the
// column indexes are found once per copy.
template <typename R>
struct Index {
    // The copy the current records were made from. Comparing the address is enough, because
    // published copies are not freed while the process runs.
    const Table* of = nullptr;
    // A deque in a deque: adding a generation or a record at the end moves none of those already
    // there, so pointers returned earlier stay valid. A vector would move them when it grows.
    std::deque<std::deque<R>> generations;
    // Points only into the newest generation; a look-up after a reload therefore never returns an
    // old record.
    QHash<QString, const R*> byKey;

    template <typename Make>
    void Sync(const Table& t, Make make)
    {
        // The usual case: nothing was reloaded and the call costs one comparison. The caller must
        // hold its own lock_, since the rebuild below changes all three members.
        if (of == &t)
            return;
        of = &t;
        generations.emplace_back();
        byKey.clear();
        // The maker returned here holds a reference to the table and the column numbers; it is
        // used only in the loop that follows, while the text pointers it puts in the records go on
        // pointing into the table.
        auto row = make(t);
        for (size_t r = 0; r < t.Count(); ++r) {
            // One record for each row, in row order, so record number r belongs to row r.
            // TradeRivalImpl's template index depends on that.
            generations.back().push_back(row(r));
            const QString k = t.Key(r);
            // With a repeated key the first row in the table's order answers. The later rows still
            // have a record in the generation, just none that Find returns.
            if (!byKey.contains(k))
                byKey.insert(k, &generations.back().back());
        }
    }
    const R* Find(const QString& k) const { return byKey.value(k, nullptr); }
};

bool InCommaList(const QString& code, const QString& list)
{
    return IsCodeInList(code, list);
}

// Whole-element membership in a list joined by Sep; an empty list limits nothing.
bool InLimit(const QString& code, const QString& list, const QString& sep)
{
    // Only an empty text means "no limit". A list of nothing but separators, such as ",", is a
    // limit that no code meets.
    if (list.isEmpty())
        return true;
    // Compares whole elements: with the list "112,120" the code "12" is not found, as a plain text
    // search would have it. Without a given separator the comma is used.
    return list.split(sep.isEmpty() ? QStringLiteral(",") : sep, Qt::SkipEmptyParts).contains(code);
}

// Security-type limits come either comma-joined or as one letter per type with the commas
// already stripped.
bool InTypeLimit(const QString& type, const QString& list)
{
    // A comma anywhere decides the form: "A,B" is read as a list, "AB" as two one-letter types.
    if (list.contains(QLatin1Char(',')))
        return InCommaList(type, list);
    // In the letter form a type must be one letter long: "B" is within "ABC", while "BC" and an
    // empty type are not. An empty list matches nothing here, so callers test for an empty limit
    // first.
    return type.size() == 1 && list.contains(type);
}

QString LoginOperatorNo()
{
    // Stays empty when the call raises KwError. Callers turn the text into a number with a success
    // flag, so "nobody logged in" is not taken for operator 0.
    QString no;
    try {
        GetOperatorNo(no);
    } catch (const KwError&) {
        // No operator yet: no operator.
    }
    return no;
}

// The objects the login operator holds a right of Kind on ("1" query, "2" operate; empty
// reads as query), by layer. A right on a fund covers its units and combinations, one on a
// unit its combinations; no row, no right.
struct FundRights {
    // Ids exactly as the right rows name them; the covering of units by their fund and so on is
    // worked out in Fund, Asset and Combi, not stored.
    QSet<int> funds, assets, combis;

    // Reads the rights table once and answers from sets afterwards, so a list of thousands of rows
    // does not walk the rights for each one. The result is a snapshot for one call.
    static FundRights Of(const QString& kind)
    {
        FundRights out;
        const QByteArray right = kind.isEmpty() ? QByteArray("1") : GbkEncode(kind);
        // Also ends the loop below before it starts. Without it, an unread operator number would
        // be 0 and would match right rows whose own number reads as 0.
        bool known = false;
        const int op = LoginOperatorNo().toInt(&known);
        const Table& t = Tab(kOpFundRight);
        const int opc = t.Col("l_operator_no"), layer = t.Col("c_layer"), fund = t.Col("l_fund_id"),
                  asset = t.Col("l_asset_id"), combi = t.Col("l_combi_id"), rights = t.Col("vc_rights");
        for (size_t r = 0; known && r < t.Count(); ++r) {
            // vc_rights holds one character per right: with right "2", a row holding "12" counts
            // and a row holding "1" does not. If the rights column is missing its text is empty
            // and no row counts.
            if (t.Int(r, opc) != op || !QByteArrayView(t.Text(r, rights)).contains(right))
                continue;
            const char* l = t.Text(r, layer);
            // An unknown layer also selects a set here, but the test below accepts only the single
            // characters 1, 2 and 3, so nothing is inserted for it.
            QSet<int>& into = l[0] == '1' ? out.funds : l[0] == '2' ? out.assets : out.combis;
            // the layer names which of the row's ids the right is on
            if (l[0] >= '1' && l[0] <= '3' && !l[1])
                into.insert(t.Int(r, l[0] == '1' ? fund : l[0] == '2' ? asset : combi));
        }
        return out;
    }
    bool Fund(int fund) const { return funds.contains(fund); }
    // A right on fund 5 makes Asset(5, 77) true although unit 77 has no row of its own. The caller
    // has to pass the fund the unit really belongs to.
    bool Asset(int fund, int asset) const { return Fund(fund) || assets.contains(asset); }
    // Builds on Asset, so a right on the fund, on the unit or on the combination itself is enough.
    bool Combi(int fund, int asset, int combi) const { return Asset(fund, asset) || combis.contains(combi); }
};

// Each getter's records are guarded by its own lock, taken only after the tables it reads
// are loaded, never across a load.
template <typename I>
class Impl : public I {
public:
    // Answers any interface name with this same object and reports success; the name is not looked
    // at. The reference is counted whether or not there is a place to put the pointer.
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
    // Guards the indexes and record lists of the class. Store::Keep may be called while it is
    // held, since the store never calls back into a getter. It is not recursive, so a method
    // holding it must not call another method that takes it.
    std::mutex lock_;
    std::atomic<int> refs_{0};
};

using Guard = std::lock_guard<std::mutex>;

class SystemInfoImpl final : public Impl<ISystemInfo> {
public:
    const RSystemInfo* GetSystemInfo() override
    {
        const Table& t = Tab(kSystemInfo);
        const QByteArray op = GbkEncode(LoginOperatorNo());
        Guard g(lock_);
        // A new record is made when the table was reloaded or another operator logged in;
        // otherwise the last one is returned. Records are added and not overwritten, so a caller
        // holding an older one keeps reading the older values.
        if (of_ != &t || op != opText_) {
            of_ = &t;
            opText_ = op;
            // The operator number is not part of any table copy, so its text is handed to the
            // store to outlive this call. The values set here are also what is answered when the
            // table is empty: date 0 and time zone 8.
            RSystemInfo r{.OperatorNo = Store::Instance().Keep(op), .Reserved = {}, .BusinessDate = 0, .TimeZone = 8};
            if (t.Count()) {
                r.BusinessDate = t.Int(0, t.Col("l_init_date"));
                r.TimeZone = t.Num(0, t.Col("en_timezone"), 8);
            }
            recs_.push_back(r);
        }
        // There is always a record by now: of_ starts as null, so the first call went through the
        // branch above.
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
        const Table& t = Tab(kSysParameter);
        Guard g(lock_);
        // The pattern used by the indexed getters: the outer function runs once per table copy and
        // finds the columns, the inner one runs per row. Capturing the table by reference is sound
        // because published copies are not freed.
        idx_.Sync(t, [](const Table& t) {
            return [&t, no = t.Col("l_serial_no"), value = t.Col("vc_value")](size_t r) {
                return RSysParameter{.SerialNo = t.Int(r, no), .Reserved = {}, .Value = t.Text(r, value)};
            };
        });
        // The number is looked up as decimal text, so the key cell must read exactly so: 12 finds
        // "12" but not "012" or "12.0".
        return idx_.Find(QString::number(No));
    }
    void GetValue(int No, const QString& Default, QString& Value) override
    {
        const RSysParameter* r = GetParamRecord(No);
        // The default is for a missing row only; a parameter that is stored empty comes back
        // empty.
        Value = r ? GbkDecode(r->Value) : Default;
    }
    // Passes an empty default on, so a missing parameter, an empty one and one that is not a whole
    // number all end as Default: "30" gives 30, "abc" gives Default.
    int GetIntValue(int No, int Default) override
    {
        QString v;
        GetValue(No, QString(), v);
        bool ok = false;
        const int i = v.toInt(&ok);
        return ok ? i : Default;
    }

private:
    Index<RSysParameter> idx_;
};

class FundInfoImpl final : public Impl<IFundInfo> {
public:
    const RFundinfo* GetFund(int FundId) override
    {
        const Table& t = Tab(kFundInfo);
        Guard g(lock_);
        idx_.Sync(t, [](const Table& t) {
            // The c[...] numbers below follow this list. Put a new column at the end; one inserted
            // in the middle shifts all the numbers after it.
            return [&t, c = t.Cols({"l_fund_id", "vc_fund_name", "vc_market_list", "c_day_mode", "l_day_switch_time",
                                    "l_business_date", "l_company_no", "vc_fund_code", "l_broker_channel",
                                    "vc_cash_forbid_point", "vc_stock_forbid_point", "vc_invest_types", "vc_fund_caption",
                                    "vc_currency_no", "c_groupfa"})](size_t r) {
                return RFundinfo{.FundId = t.Int(r, c[0]),
                                 .FundName = t.Text(r, c[1]),
                                 .Reserved1 = 0,
                                 .Markets = t.Text(r, c[2]),
                                 .Reserved2 = {},
                                 .DayMode = t.Text(r, c[3]),
                                 .SwitchTime = t.Int(r, c[4]),
                                 .BusinessDate = t.Int(r, c[5]),
                                 .CompanyNo = t.Int(r, c[6]),
                                 .FundCode = t.Text(r, c[7]),
                                 .BrokerChannel = t.Int(r, c[8]),
                                 .Reserved3 = 0,
                                 .CashForbidPoints = t.Text(r, c[9]),
                                 .StockForbidPoints = t.Text(r, c[10]),
                                 .InvestTypes = t.Text(r, c[11]),
                                 .FullName = t.Text(r, c[12]),
                                 .Currency = t.Text(r, c[13]),
                                 .GroupFa = t.Text(r, c[14])};
            };
        });
        return idx_.Find(QString::number(FundId));
    }
    void FillFunds(QStringList& Items, const QString&, const QString& RightKind, const QString& Markets, const QString&,
                   const QString&, const QString&) override
    {
        // Worked out once before the walk, not in the row test, because it reads the login and the
        // rights table.
        const FundRights rights = FundRights::Of(RightKind);
        const Table& t = Tab(kFundInfo);
        const int markets = t.Col("vc_market_list"), fund = t.Col("l_fund_id");
        FillList(Items, t,
                 [&](size_t r) { return rights.Fund(t.Int(r, fund)) && MarketsMatch(t.Str(r, markets), Markets); });
    }

private:
    // One market in common is enough: a limit of "1,2" matches a fund trading in "2,3". An empty
    // limit lets each fund through.
    static bool MarketsMatch(const QString& fundMarkets, const QString& limit)
    {
        if (limit.isEmpty())
            return true;
        for (const QString& m : limit.split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (InCommaList(m, fundMarkets))
                return true;
        return false;
    }
    Index<RFundinfo> idx_;
};

class AssetImpl final : public Impl<IAsset> {
public:
    const RAsset* GetAsset(int AssetId) override
    {
        const Table& t = Tab(kAsset);
        Guard g(lock_);
        idx_.Sync(t, [](const Table& t) {
            return [&t, c = t.Cols({"l_asset_id", "l_fund_id", "vc_asset_name", "vc_invest_types", "en_begin_asset"})](
                       size_t r) {
                // Filled by position and not by field name, so the order here must follow the
                // declaration of RAsset.
                return RAsset{t.Int(r, c[0]), t.Int(r, c[1]), t.Text(r, c[2]), t.Text(r, c[3]), t.Num(r, c[4], 0)};
            };
        });
        return idx_.Find(QString::number(AssetId));
    }
    void FillAssets(QStringList& Items, const QString& FundIds, const QString& RightKind, const QString&, const QString&,
                    const QString&) override
    {
        const FundRights rights = FundRights::Of(RightKind);
        const Table& t = Tab(kAsset);
        const int fund = t.Col("l_fund_id"), asset = t.Col("l_asset_id");
        FillList(Items, t, [&](size_t r) {
            // The right and the fund limit both have to hold; an empty FundIds leaves the right as
            // the only test.
            return rights.Asset(t.Int(r, fund), t.Int(r, asset)) &&
                   (FundIds.isEmpty() || InCommaList(t.Str(r, fund), FundIds));
        });
    }

private:
    Index<RAsset> idx_;
};

class CombiImpl final : public Impl<ICombi> {
public:
    const RCombi* GetCombi(int CombiId) override
    {
        const Table& t = Tab(kCombi);
        Guard g(lock_);
        idx_.Sync(t, [](const Table& t) {
            return [&t, c = t.Cols({"l_combi_id", "l_fund_id", "l_asset_id", "vc_entrust_directions", "l_param_id",
                                    "vc_combi_name"})](size_t r) {
                return RCombi{.CombiId = t.Int(r, c[0]),
                              .FundId = t.Int(r, c[1]),
                              .AssetId = t.Int(r, c[2]),
                              .Reserved1 = {},
                              .Directions = t.Text(r, c[3]),
                              .Reserved2 = 0,
                              .ParamId = t.Int(r, c[4]),
                              .CombiName = t.Text(r, c[5])};
            };
        });
        return idx_.Find(QString::number(CombiId));
    }
    int GetCombiOfAsset(int AssetId) override
    {
        const Table& t = Tab(kCombi);
        Guard g(lock_);
        // Asked once a pushed deal: indexed per table, the first portfolio of a unit as a walk finds it.
        if (byAssetOf_ != &t) {
            byAssetOf_ = &t;
            byAsset_.clear();
            const int asset = t.Col("l_asset_id"), combi = t.Col("l_combi_id");
            // emplace does not replace an entry that is there. Rows come ordered by l_combi_id, so
            // a unit with combinations 30 and 31 answers 30.
            for (size_t r = 0; r < t.Count(); ++r)
                byAsset_.emplace(t.Int(r, asset), t.Int(r, combi));
        }
        const auto it = byAsset_.find(AssetId);
        // 0 means the unit has no combination in the table.
        return it == byAsset_.end() ? 0 : it->second;
    }
    void FillCombis(QStringList& Items, const QString& FundIds, const QString& AssetIds, const QString& RightKind) override
    {
        const FundRights rights = FundRights::Of(RightKind);
        const Table& t = Tab(kCombi);
        const int fund = t.Col("l_fund_id"), asset = t.Col("l_asset_id"), combi = t.Col("l_combi_id");
        FillList(Items, t, [&](size_t r) {
            // Three tests that must all hold: the operator's right, the fund limit and the unit
            // limit. Either list may be empty and then limits nothing.
            return rights.Combi(t.Int(r, fund), t.Int(r, asset), t.Int(r, combi)) &&
                   (FundIds.isEmpty() || InCommaList(t.Str(r, fund), FundIds)) &&
                   (AssetIds.isEmpty() || InCommaList(t.Str(r, asset), AssetIds));
        });
    }

private:
    Index<RCombi> idx_;
    const Table* byAssetOf_ = nullptr;
    std::unordered_map<int, int> byAsset_;
};

class EntrustDirectionImpl final : public Impl<IEntrustDirection> {
public:
    const REntrustDirection* GetDirection(const QString& Market, const QString& Direction) override
    {
        const Table& t = Tab(kEntrustDirection);
        Guard g(lock_);
        idx_.Sync(t, [](const Table& t) {
            return [&t, c = t.Cols({"c_market_no", "c_entrust_direction", "vc_direction_name", "c_check_flag", "c_buy_flag",
                                    "c_sell_flag", "c_stock_direction", "c_fund_direction"})](size_t r) {
                return REntrustDirection{t.Text(r, c[0]), t.Text(r, c[1]), t.Text(r, c[2]), t.Text(r, c[3]),
                                         t.Text(r, c[4]), t.Text(r, c[5]), t.Text(r, c[6]), t.Text(r, c[7])};
            };
        });
        // directions without a market column hold for every market
        if (const auto* rec = idx_.Find(Market + QLatin1Char('|') + Direction))
            return rec;
        // For market "1" and direction "3" the key "1|3" was tried first and "|3" is tried now, so
        // a market's own row goes before the general one. Null when neither exists.
        return idx_.Find(QLatin1Char('|') + Direction);
    }
    void FillForStock(QStringList& Items, const QString& InterCode, int CombiId) override
    {
        Items.clear();
        const Table& st = Tab(kStockInfo);
        const int inter = st.Col("vc_inter_code");
        // Stops at the first row of the security. An unknown code runs through the whole table and
        // leaves the list empty.
        for (size_t r = 0; r < st.Count(); ++r) {
            if (st.Str(r, inter) != InterCode)
                continue;
            QString allowed;  // the combination's own limit, empty when none
            const Table& ct = Tab(kCombi);
            const int combi = ct.Col("l_combi_id"), directions = ct.Col("vc_entrust_directions");
            // A combination that is not found leaves the text empty, which Offered reads as no
            // limit from the combination's side.
            for (size_t c = 0; c < ct.Count(); ++c)
                if (ct.Int(c, combi) == CombiId)
                    allowed = ct.Str(c, directions);
            Offered(Items, st.Str(r, st.Col("c_market_no")), st.Str(r, st.Col("c_stock_type")), QString(), allowed);
            return;
        }
    }
    void FillForMarket(QStringList& Items, const QString& Market) override
    {
        Items.clear();
        // Three of the four limits are left open. An empty Market opens the last one too and gives
        // the directions of all markets, each once.
        Offered(Items, Market, QString(), QString(), QString());
    }
    void FillAll(QStringList& Items) override { FillList(Items, Tab(kEntrustDirection)); }
    void FillForBusinClass(QStringList& Items, const QString&, const QString&, const QString&,
                           const QString& BusinClass) override
    {
        Items.clear();
        // Offered takes an empty class to mean "any", so an empty one has to be stopped here to
        // give an empty list.
        if (!BusinClass.isEmpty())
            Offered(Items, QString(), QString(), BusinClass, QString());
    }
    void FillForStockType(QStringList& Items, const QString& StockType, const QString& Market) override
    {
        Items.clear();
        // Same as for the business class: without a type the answer is an empty list, not each
        // direction the market has. An empty Market, by contrast, does mean any market.
        if (!StockType.isEmpty())
            Offered(Items, Market, StockType, QString(), QString());
    }

private:
    // The directions the markets offer under the limits (empty: any), once each, in the
    // markets' order; Allowed is a combination's direction list.
    static void Offered(QStringList& Items, const QString& Market, const QString& StockType, const QString& BusinClass,
                        const QString& Allowed)
    {
        const Table& names = Tab(kEntrustDirection);
        QHash<QString, QString> nameOf;  // "name|side flag"
        const int dir = names.Col("c_entrust_direction"), name = names.Col("vc_direction_name"),
                  flag = names.Col("c_direction_flag");
        // The name table may hold a direction once per market; insert replaces, so the last such
        // row gives the name and flag shown for all markets.
        for (size_t r = 0; r < names.Count(); ++r)
            nameOf.insert(names.Str(r, dir), names.Str(r, name) + QLatin1Char('|') + names.Str(r, flag));
        const Table& t = Tab(kMarketDirection);
        const int d0 = t.Col("c_entrust_direction"), market = t.Col("c_market_no"), type = t.Col("c_stock_type"),
                  busin = t.Col("vc_busin_class");
        // Needed because the rows are per market and type: a direction offered for five types
        // would otherwise be listed five times.
        QStringList seen;
        for (size_t r = 0; r < t.Count(); ++r) {
            const QString d = t.Str(r, d0);
            // A row passes when each limit given is met, the direction is new and it has a name. A
            // direction without a row in tentrustdirection is left out, since its entry could not
            // be completed.
            if ((!Market.isEmpty() && t.Str(r, market) != Market) || (!StockType.isEmpty() && t.Str(r, type) != StockType) ||
                // a row holds every business class it serves, one letter each
                (!BusinClass.isEmpty() && !t.Str(r, busin).contains(BusinClass)) ||
                (!Allowed.isEmpty() && !InCommaList(d, Allowed)) || seen.contains(d) || !nameOf.contains(d))
                continue;
            seen << d;
            // Gives "direction|name|flag", the same three parts FillAll produces from the list
            // columns, so callers can split both alike.
            Items << d + QLatin1Char('|') + nameOf.value(d);
        }
    }
    Index<REntrustDirection> idx_;
};

class MarketinfoImpl final : public Impl<IMarketinfo> {
public:
    const RMarketinfo* GetMarket(const QString& Market) override
    {
        const Table& t = Tab(kMarketInfo);
        Guard g(lock_);
        return Sync(t).Find(Market);
    }
    void FillMarkets(QStringList& Items, const QString&) override { FillList(Items, Tab(kMarketInfo)); }
    // From the codes the markets' securities carry; false when none is known.
    bool GetCodeLength(const QString& Markets, int& Longest, int& Shortest) override
    {
        Longest = 0;
        Shortest = 0;
        const Table& t = Tab(kStockInfo);
        const int market = t.Col("c_market_no"), code = t.Col("vc_report_code");
        for (size_t r = 0; r < t.Count(); ++r) {
            // An empty Markets takes the securities of all markets into account.
            if (!Markets.isEmpty() && !InCommaList(t.Str(r, market), Markets))
                continue;
            const int n = int(t.Str(r, code).size());
            Longest = std::max(Longest, n);
            // 0 stands for "no code seen yet", so the first length is taken as it is: codes of 6
            // and 8 characters end as Longest 8 and Shortest 6.
            Shortest = Shortest == 0 ? n : std::min(Shortest, n);
        }
        return Longest > 0;
    }
    void GetMarketNames(int, const QString& Markets, QString& Names) override
    {
        const Table& t = Tab(kMarketInfo);
        Guard g(lock_);
        QStringList names;
        // Names come in the order asked. A code without a record is skipped, so the result can
        // have fewer parts than the question and cannot be matched to it by position.
        for (const QString& m : Markets.split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (const auto* rec = Sync(t).Find(m))
                names << GbkDecode(rec->Name);
        Names = names.join(QLatin1Char(','));
    }
    int Count() override { return int(Tab(kMarketInfo).Count()); }

private:
    // Shared by GetMarket and GetMarketNames so both use one index. It takes no lock; the caller
    // must hold lock_.
    Index<RMarketinfo>& Sync(const Table& t)
    {
        idx_.Sync(t, [](const Table& t) {
            return [&t, c = t.Cols({"c_market_no", "vc_market_name", "vc_tradeday_type", "l_first_begin_time",
                                    "l_first_end_time", "l_second_begin_time", "l_second_end_time", "l_third_begin_time",
                                    "l_third_end_time", "en_timezone"})](size_t r) {
                return RMarketinfo{.Market = t.Text(r, c[0]),
                                   .Name = t.Text(r, c[1]),
                                   .Reserved1 = 0,
                                   .TradeDayType = t.Text(r, c[2]),
                                   .Reserved2 = 0,
                                   .Sessions = {t.Int(r, c[3]), t.Int(r, c[4]), t.Int(r, c[5]), t.Int(r, c[6]),
                                                t.Int(r, c[7]), t.Int(r, c[8])},
                                   .TimeZone = t.Num(r, c[9], 8)};
            };
        });
        return idx_;
    }
    Index<RMarketinfo> idx_;
};

class StockTypeImpl final : public Impl<IStockType> {
public:
    const RStocktype* GetStockType(const QString& Market, const QString& Type) override
    {
        const Table& t = Tab(kStockType);
        Guard g(lock_);
        idx_.Sync(t, [](const Table& t) {
            return [&t, c = t.Cols({"c_market_no", "c_stock_type", "vc_stock_type_name", "vc_invest_types",
                                    "c_order_cap_flag", "en_cap_multiple", "l_buy_cap", "l_sell_cap", "en_face_value",
                                    "c_stock_kind", "c_type_class", "vc_amount_unit", "vc_entrust_class",
                                    "vc_instr_interfaces", "c_amount_convert", "en_amount_multiple"})](size_t r) {
                return RStocktype{.Market = t.Text(r, c[0]),
                                  .Type = t.Text(r, c[1]),
                                  .Reserved1 = 0,
                                  .Name = t.Text(r, c[2]),
                                  .Reserved2 = {},
                                  .InvestTypes = t.Text(r, c[3]),
                                  .CapFlag = t.Text(r, c[4]),
                                  .CapMultiple = t.Num(r, c[5], 0),
                                  .BuyCap = t.Num(r, c[6], 0),
                                  .SellCap = t.Num(r, c[7], 0),
                                  .FaceValue = t.Num(r, c[8], 0),
                                  .Kind = t.Text(r, c[9]),
                                  .Class = t.Text(r, c[10]),
                                  .AmountUnit = t.Text(r, c[11]),
                                  .BusinFlags = t.Text(r, c[12]),
                                  .InstrInterfaces = t.Text(r, c[13]),
                                  .AmountConvert = t.Text(r, c[14]),
                                  .AmountMultiple = t.Num(r, c[15], 1)};
            };
        });
        // Three steps: the market's own row, then a row without a market, then, if no market was
        // asked, the first row of that type. A call naming a market never gets another market's
        // row.
        if (const auto* rec = idx_.Find(Market + QLatin1Char('|') + Type))
            return rec;
        if (const auto* rec = idx_.Find(QLatin1Char('|') + Type))
            return rec;
        // Below this point the newest generation is walked; it exists because Sync has added one
        // for the current table, even if it has no rows.
        if (!Market.isEmpty())
            return nullptr;
        // No market asked: a type kept per market answers with its first market's row.
        for (const RStocktype& rec : idx_.generations.back())
            if (Type == QLatin1String(rec.Type))
                return &rec;
        return nullptr;
    }
    void FillStockTypes(QStringList& Items, const QString& Market) override
    {
        const Table& t = Tab(kStockType);
        const int market = t.Col("c_market_no");
        const int type = t.Col("c_stock_type");
        QSet<QString> listed;  // without a market, a type kept per market is listed once
        FillList(Items, t, [&](size_t r) {
            // With a market given, rows of that market and rows without a market are both listed,
            // and no repeats are removed.
            if (!Market.isEmpty()) {
                const QString m = t.Str(r, market);
                return m.isEmpty() || m == Market;
            }
            const QString code = t.Str(r, type);
            if (listed.contains(code))
                return false;
            // Remembered only for types that are let through, which makes the first row of a type
            // in table order the one listed.
            listed.insert(code);
            return true;
        });
    }
    void GetStockTypeNames(int, const QString& Types, QString& Names) override
    {
        QStringList names;
        // GetStockType takes lock_ itself, so it must not be held around this loop. Asking without
        // a market allows a type kept per market to be named from its first row. Unknown types are
        // skipped.
        for (const QString& type : Types.split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (const auto* rec = GetStockType(QString(), type))
                names << GbkDecode(rec->Name);
        Names = names.join(QLatin1Char(','));
    }

private:
    Index<RStocktype> idx_;
};

class StockInfoImpl final : public Impl<IStockInfo> {
public:
    const RStockinfo* GetStock(const QString& InterCode) override
    {
        const Table& t = Tab(kStockInfo);
        Guard g(lock_);
        idx_.Sync(t, [](const Table& t) {
            // The longest of these lists; the groups below match the groups of the initializer.
            // Columns a table lacks give empty text or 0, so a group can be absent without harm to
            // the others.
            return [&t, c = t.Cols({"vc_inter_code", "c_market_no", "vc_report_code", "vc_stock_name", "c_stock_type",
                                    "c_asset_class", "l_amount_per_hand", "l_sell_unit", "en_last_price", "vc_currency_no",
                                    "en_pre_close_price", "vc_frozen_code", "l_repo_days",
                                    // trend window
                                    "c_hq_class", "en_uplimited_price", "en_downlimited_price", "en_uplimited_check",
                                    "en_downlimited_check", "en_ref_price", "l_circulation_amount",
                                    // instruction forms
                                    "c_stop_flag", "c_price_mode", "vc_assign_code", "l_issue_amount",
                                    // futures tickets
                                    "c_interval_class",
                                    // primary market
                                    "vc_asset_relative_code", "l_total_amount", "vc_actual_code",
                                    // IPO subscriptions
                                    "en_issue_price", "l_uplimited_amount"})](size_t r) {
                // Filled by position, in the order RStockinfo declares its fields. The plain 0
                // after c[12] fills a field that has no column, so from there on the field number
                // is one ahead of the column number.
                return RStockinfo{t.Text(r, c[0]), t.Text(r, c[1]), t.Text(r, c[2]), t.Text(r, c[3]), t.Text(r, c[4]),
                                  t.Text(r, c[5]), t.Int(r, c[6]), t.Int(r, c[7]), t.Num(r, c[8], 0), t.Text(r, c[9]),
                                  t.Num(r, c[10], 0), t.Text(r, c[11]), t.Int(r, c[12]), 0,
                                  // trend window
                                  t.Text(r, c[13]), t.Num(r, c[14], 0), t.Num(r, c[15], 0), t.Num(r, c[16], 0),
                                  t.Num(r, c[17], 0), t.Num(r, c[18], 0), t.Num(r, c[19], 0),
                                  // instruction forms
                                  t.Text(r, c[20]), t.Text(r, c[21]), t.Text(r, c[22]), t.Num(r, c[23], 0),
                                  // futures tickets
                                  t.Text(r, c[24]),
                                  // primary market
                                  t.Text(r, c[25]), t.Num(r, c[26], 0), t.Text(r, c[27]),
                                  // IPO subscriptions
                                  t.Num(r, c[28], 0), t.Num(r, c[29], 0)};
            };
        });
        return idx_.Find(InterCode);
    }
    const RStockinfo* GetStockByReport(const QString& Market, const QString& ReportCode) override
    {
        const Table& t = Tab(kStockInfo);
        QString inter;
        {
            // The block ends the lock before GetStock is called below, because GetStock takes the
            // same mutex.
            Guard g(lock_);
            // An import checks every line's code: a scan of the master per line made 20,000
            // lines take minutes.
            if (byReportOf_ != &t) {
                // Rebuilt when the master has been reloaded or changed, the same address test
                // Index uses.
                byReportOf_ = &t;
                byReport_.clear();
                const int market = t.Col("c_market_no"), code = t.Col("vc_report_code"), interCol = t.Col("vc_inter_code");
                // backwards, so the first row of a market and code answers, as a scan found it
                for (size_t r = t.Count(); r-- > 0;)
                    byReport_.insert(t.Str(r, market) + QLatin1Char('|') + t.Str(r, code), t.Str(r, interCol));
            }
            const auto it = byReport_.constFind(Market + QLatin1Char('|') + ReportCode);
            if (it == byReport_.constEnd())
                return nullptr;
            inter = *it;
        }
        // Fetches the table anew, so after a refresh in between the record comes from the newer
        // copy, or is null if the security has gone from it.
        return GetStock(inter);
    }
    int Count() override { return int(Tab(kStockInfo).Count()); }
    void FindByCode(QStringList& List, const QString& Code) override
    {
        const Table& t = Tab(kStockInfo);
        const int code = t.Col("vc_report_code");
        // One report code can exist on several markets, so this can give several entries; they are
        // the five-part entries of the table's list columns.
        FillList(List, t, [&](size_t r) { return t.Str(r, code) == Code; });
    }
    void SearchCodes(QStringList& List, const QString& Code, const QString&, const QString&, const QString&, int,
                     const QString&, int, int, int) override
    {
        List.clear();
        const Table& t = Tab(kStockInfo);
        // Serves twice: as the columns of the three-part entry and, by position, as the two codes
        // compared below. Either code must match in full; the unnamed parameters have no effect.
        const std::vector<int> entry = t.Cols({"vc_inter_code", "vc_report_code", "vc_stock_name"});
        for (size_t r = 0; r < t.Count(); ++r)
            if (t.Str(r, entry[1]) == Code || t.Str(r, entry[0]) == Code)
                List << t.Joined(r, entry);
    }
    // Code prefix, pinyin-initials prefix or a part of the name; Include and
    // Exclude limit the security types.
    int SearchStocks(QStringList& Items, const QString& Typed, const QString& Include, const QString& Exclude,
                     const QString& Markets, int, bool, const QString& Status, int Limit) override
    {
        Items.clear();
        const Table& t = Tab(kStockInfo);
        // A share in the decoded rows is taken under the lock and the search itself runs without
        // it. If a reload swaps the rows meanwhile, this search finishes on the ones it holds.
        std::shared_ptr<const std::vector<SearchRow>> rows;
        {
            Guard g(lock_);
            if (searchOf_ != &t) {
                searchOf_ = &t;
                search_ = BuildSearch(t);
            }
            rows = search_;
        }
        int select = -1;
        // Upper case is compared with the report code and the initials; the name is searched with
        // the text exactly as typed. The initials were upper-cased when the rows were built, the
        // codes were not.
        const QString typed = Typed.toUpper();
        for (const SearchRow& row : *rows) {
            // The limits come first and are all optional. Include and Exclude work together: a
            // type named in both is left out.
            if ((!Markets.isEmpty() && !InCommaList(row.market, Markets)) ||
                (!Status.isEmpty() && !InCommaList(row.status, Status)) ||
                (!Include.isEmpty() && !InTypeLimit(row.type, Include)) ||
                (!Exclude.isEmpty() && InTypeLimit(row.type, Exclude)))
                continue;
            // An empty text passes each row that meets the limits, up to Limit.
            if (!typed.isEmpty() && !row.code.startsWith(typed) && !row.pinyin.startsWith(typed) &&
                !row.name.contains(Typed))
                continue;
            // Taken before the row is added, so it is the index the row is about to get. Only the
            // first row whose code is typed in full is marked.
            if (select < 0 && row.code == typed)
                select = int(Items.size());
            Items << row.entry;
            // Counts matching rows, in the table's order by internal code, and 0 or less means no
            // limit. Rows after the cut are not looked at, for an exact code either.
            if (Limit > 0 && Items.size() >= Limit)
                break;
        }
        // The row to preselect: the exact code if one was met, else the first row, and -1 for an
        // empty list.
        return select < 0 && !Items.isEmpty() ? 0 : select;
    }

private:
    // The securities decoded once per loaded copy, so a keystroke's search decodes nothing.
    struct SearchRow {
        QString code, pinyin, name, type, market, status, entry;
    };
    // Called with lock_ held, after the table is loaded. The result is not changed once returned,
    // which is what allows searches to read it without a lock.
    static std::shared_ptr<const std::vector<SearchRow>> BuildSearch(const Table& t)
    {
        auto out = std::make_shared<std::vector<SearchRow>>();
        out->reserve(t.Count());
        const int market = t.Col("c_market_no"), status = t.Col("c_status"), type = t.Col("c_stock_type"),
                  code = t.Col("vc_report_code"), pinyin = t.Col("vc_pinyin"), name = t.Col("vc_stock_name");
        for (size_t r = 0; r < t.Count(); ++r)
            out->push_back(SearchRow{t.Str(r, code), t.Str(r, pinyin).toUpper(), t.Str(r, name), t.Str(r, type),
                                     t.Str(r, market), t.Str(r, status), t.Entry(r)});
        return out;
    }
    const Table* searchOf_ = nullptr;
    std::shared_ptr<const std::vector<SearchRow>> search_;
    Index<RStockinfo> idx_;
    // "market|report code" -> internal code, per loaded copy.
    const Table* byReportOf_ = nullptr;
    QHash<QString, QString> byReport_;
};

class OperatorImpl final : public Impl<IOperator> {
public:
    const ROperator* GetOperator(int OperatorNo) override
    {
        const Table& t = Tab(kOperator);
        Guard g(lock_);
        idx_.Sync(t, [](const Table& t) {
            return [&t, c = t.Cols({"l_operator_no", "vc_operator_name", "vc_stock_types", "c_trader_flag",
                                    "c_freetrade_flag"})](size_t r) {
                return ROperator{.OperatorNo = t.Int(r, c[0]),
                                 .Name = t.Text(r, c[1]),
                                 .Reserved = 0,
                                 .StockTypes = t.Text(r, c[2]),
                                 .TraderFlag = t.Text(r, c[3]),
                                 .FreeEntrustFlag = t.Text(r, c[4])};
            };
        });
        return idx_.Find(QString::number(OperatorNo));
    }
    void FillOperators(QStringList& Items, const QString&, const QString&) override { Fill(Items, false); }
    void FillTraders(QStringList& Items, const QString&, const QString&) override { Fill(Items, true); }

private:
    // The login's company's operators only: a desk never offers another company's people.
    static void Fill(QStringList& Items, bool tradersOnly)
    {
        // Used for both lists. The company is read anew on each call, so a change of login takes
        // effect at once.
        const Table& t = Tab(kOperator);
        const int type = t.Col("c_operator_type");
        const int companyCol = t.Col("l_company_no");
        QString company;
        try {
            GetCompanyNo(company);
        } catch (const KwError&) {
            // No company yet reads as none.
        }
        bool known = false;
        // The company number may come with commas, which toInt would refuse: "1,024" or "7,"
        // become 1024 and 7. An empty text fails the conversion and leaves known false.
        const int no = company.remove(QLatin1Char(',')).toInt(&known);
        // Without a company read, or a company column, nobody is offered rather than everyone.
        if (!known || companyCol < 0) {
            Items.clear();
            return;
        }
        FillList(Items, t, [&](size_t r) {
            // An operator counts as a trader when c_operator_type is exactly "1".
            return (!tradersOnly || t.Str(r, type) == QLatin1String("1")) && t.Int(r, companyCol) == no;
        });
    }
    Index<ROperator> idx_;
};

class DictionaryImpl final : public Impl<IDictionary> {
public:
    void FillItems(QStringList& Items, int DictionaryNo) override
    {
        const Table& t = Tab(kDictionary);
        const int no = t.Col("l_dictionary_no");
        FillList(Items, t, [&](size_t r) { return t.Int(r, no) == DictionaryNo; });
    }
    int Count(int DictionaryNo) override
    {
        QStringList items;
        // Goes through the list so that the count always agrees with what FillItems shows.
        FillItems(items, DictionaryNo);
        return int(items.size());
    }
    const RDictionaryItem* GetItem(int DictionaryNo, const QString& Key) override
    {
        const Table& t = Tab(kDictionary);
        Guard g(lock_);
        idx_.Sync(t, [](const Table& t) {
            return [&t, c = t.Cols({"l_dictionary_no", "vc_item_code", "vc_item_name"})](size_t r) {
                return RDictionaryItem{t.Int(r, c[0]), t.Text(r, c[1]), t.Text(r, c[2])};
            };
        });
        // The key joins dictionary and item: item "A" of dictionary 12 is "12|A". The item code
        // has to match exactly, including case.
        return idx_.Find(QString::number(DictionaryNo) + QLatin1Char('|') + Key);
    }

private:
    Index<RDictionaryItem> idx_;
};

class OpmenurightsImpl final : public Impl<IOpmenurights> {
public:
    void GetRights(const QString& MenuNo, QString& Rights) override
    {
        // Cleared first, so a menu without a row for this operator leaves no rights. The first
        // matching row answers.
        Rights.clear();
        const QString op = LoginOperatorNo();
        const Table& t = Tab(kOpMenuRights);
        const int opc = t.Col("l_operator_no"), menu = t.Col("vc_menu_no"), rights = t.Col("vc_menu_rights");
        for (size_t r = 0; r < t.Count(); ++r)
            if (t.Str(r, opc) == op && t.Str(r, menu) == MenuNo) {
                Rights = t.Str(r, rights);
                return;
            }
    }
    bool HasRight(const QString& MenuNo, const QString& Right) override
    {
        // Required: contains on an empty text is true in Qt, so without this test an empty Right
        // would be granted to anyone.
        if (Right.isEmpty())
            return false;
        QString rights;
        GetRights(MenuNo, rights);
        return rights.contains(Right);  // rights are one letter each
    }
    int Count() override { return int(Tab(kOpMenuRights).Count()); }
};

class CompanyinfoImpl final : public Impl<ICompanyinfo> {
public:
    const RCompanyinfo* GetCompany(int CompanyNo) override
    {
        const Table& t = Tab(kCompanyInfo);
        Guard g(lock_);
        idx_.Sync(t, [](const Table& t) {
            return [&t, c = t.Cols({"l_company_no", "c_account_mode", "c_instruction_mode", "c_company_flag",
                                    "vc_market_list", "c_product_flag", "c_group_layer", "c_product_view"})](size_t r) {
                return RCompanyinfo{.CompanyNo = t.Int(r, c[0]),
                                    .Reserved = 0,
                                    .AccountMode = t.Text(r, c[1]),
                                    .InstructionMode = t.Text(r, c[2]),
                                    .CompanyFlag = t.Text(r, c[3]),
                                    .Markets = t.Text(r, c[4]),
                                    .ProductFlag = t.Text(r, c[5]),
                                    .GroupLayer = t.Text(r, c[6]),
                                    .ProductView = t.Text(r, c[7])};
            };
        });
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
        // Each item is "type|name", and the part before the first bar is compared as a whole, so
        // type "1" is not taken for "10".
        for (const QString& item : items)
            if (item.section(QLatin1Char('|'), 0, 0) == PriceType)
                return true;
        return false;
    }
    void FillPriceTypes(QStringList& Items, const QString& Market, const QString& Direction) override
    {
        const Table& t = Tab(kEntrustPriceType);
        const int market = t.Col("c_market_no"), dir = t.Col("c_entrust_direction");
        // Market and direction must both equal the row's; unlike GetDirection there is no fallback
        // to rows without a market.
        FillList(Items, t, [&](size_t r) { return t.Str(r, market) == Market && t.Str(r, dir) == Direction; });
    }
    const REntrustPriceType* GetPriceType(const QString& Market, const QString& Direction, const QString& PriceType) override
    {
        const Table& t = Tab(kEntrustPriceType);
        // Loaded before lock_ is taken, like the price types, as a load must not run under it.
        const Table& info = Tab(kPriceTypeInfo);  // whether a type is a market price, per type
        Guard g(lock_);
        // Rebuilt only for a new copy of tentrustpricetype; the flag in a record comes from the
        // info copy that was current at that moment.
        idx_.Sync(t, [&info](const Table& t) {
            QHash<QString, size_t> infoRow;
            for (size_t r = 0; r < info.Count(); ++r)
                infoRow.insert(info.Key(r), r);
            const int flag = info.Col("c_market_price_flag");
            // infoRow is captured by value because it is local to the outer function and would be
            // gone when the rows are made. The tables can be captured by reference.
            return [&t, &info, infoRow, flag,
                    c = t.Cols({"c_market_no", "c_entrust_direction", "c_price_type", "vc_price_type_name"})](size_t r) {
                // A type without an info row gets an empty flag and keeps its record.
                const auto it = infoRow.constFind(t.Str(r, c[2]));
                return REntrustPriceType{t.Text(r, c[0]), t.Text(r, c[1]), t.Text(r, c[2]), t.Text(r, c[3]),
                                         it != infoRow.constEnd() ? info.Text(*it, flag) : ""};
            };
        });
        return idx_.Find(Market + QLatin1Char('|') + Direction + QLatin1Char('|') + PriceType);
    }

private:
    Index<REntrustPriceType> idx_;
};

// The funds the combinations belong to; empty ids give no limit (an empty result).
QStringList FundsOfCombis(const QString& CombiIds, const QString& Sep)
{
    QStringList funds;
    // An empty result therefore has two meanings, no limit asked or no combination matched.
    // Callers must test CombiIds themselves before they use it.
    if (CombiIds.isEmpty())
        return funds;
    const Table& t = Tab(kCombi);
    const int combi = t.Col("l_combi_id"), fund = t.Col("l_fund_id");
    for (size_t r = 0; r < t.Count(); ++r)
        if (InLimit(t.Str(r, combi), CombiIds, Sep) && !funds.contains(t.Str(r, fund)))
            funds << t.Str(r, fund);
    return funds;
}

class EntrustStockHolderImpl final : public Impl<IEntrustStockHolder> {
public:
    const REntrustStockHolder* GetStockHolder(int FundId, const QString& Market) override
    {
        const Table& t = Tab(kEntrustStockholder);
        Guard g(lock_);
        idx_.Sync(t, [](const Table& t) {
            return [&t, c = t.Cols({"l_fund_id", "c_market_no", "vc_stockholder_id", "vc_seat_id"})](size_t r) {
                return REntrustStockHolder{.FundId = t.Int(r, c[0]),
                                           .Market = t.Text(r, c[1]),
                                           .StockholderId = t.Text(r, c[2]),
                                           .SeatId = t.Text(r, c[3])};
            };
        });
        // First match by key, whatever the row's status; the status rule is applied in
        // FillStockholders only.
        return idx_.Find(QString::number(FundId) + QLatin1Char('|') + Market);
    }
    void FillStockholders(QStringList& Items, const QString& Markets, const QString& Sep, const QString& CombiIds) override
    {
        Items.clear();
        const QStringList funds = FundsOfCombis(CombiIds, Sep);
        const Table& names = Tab(kStockholder);
        const int nid = names.Col("vc_stockholder_id"), nname = names.Col("vc_stockholder_name");
        // Ids to names, read once for the whole list instead of searching tstockholder for each
        // account. An account without a row there is listed with an empty name.
        QHash<QString, QString> nameOf;
        for (size_t r = 0; r < names.Count(); ++r)
            nameOf.insert(names.Str(r, nid), names.Str(r, nname));
        const Table& t = Tab(kEntrustStockholder);
        const int market = t.Col("c_market_no"), fund = t.Col("l_fund_id"), holder = t.Col("vc_stockholder_id");
        for (size_t r = 0; r < t.Count(); ++r) {
            // The emptiness of CombiIds is tested and not that of funds: ids that match no
            // combination must give no accounts, not all of them.
            if (!t.Listed(r) || !InLimit(t.Str(r, market), Markets, Sep) ||
                (!CombiIds.isEmpty() && !funds.contains(t.Str(r, fund))))
                continue;
            const QString id = t.Str(r, holder);
            // Built by hand as "id|name|market|fund", since the name comes from another table and
            // so cannot be a list column.
            Items << id + QLatin1Char('|') + nameOf.value(id) + QLatin1Char('|') + t.Str(r, market) + QLatin1Char('|') +
                         t.Str(r, fund);
        }
    }

private:
    Index<REntrustStockHolder> idx_;
};

class TradeseatImpl final : public Impl<ITradeseat> {
public:
    int Count() override { return int(Tab(kTradeSeat).Count()); }
    void FillSeats(QStringList& Items, const QString& StockholderId, const QString& Sep, const QString& CombiIds,
                   const QString& Markets) override
    {
        // the seats the matching accounts are bound to, by market
        const QStringList funds = FundsOfCombis(CombiIds, Sep);
        // Filled with "market|seat" pairs, because seat ids are only told apart together with
        // their market.
        QStringList bound;
        const Table& h = Tab(kEntrustStockholder);
        const int hid = h.Col("vc_stockholder_id"), hfund = h.Col("l_fund_id"), hmarket = h.Col("c_market_no"),
                  hseat = h.Col("vc_seat_id");
        // Tests Active directly: inactive accounts bind no seat. Stockholder and combination
        // limits must both hold where given.
        for (size_t r = 0; r < h.Count(); ++r)
            if (h.Active(r) && (StockholderId.isEmpty() || h.Str(r, hid) == StockholderId) &&
                (CombiIds.isEmpty() || funds.contains(h.Str(r, hfund))))
                bound << h.Str(r, hmarket) + QLatin1Char('|') + h.Str(r, hseat);
        // Without either limit the accounts do not matter, and seats that no account is bound to
        // are listed as well.
        const bool anySeat = StockholderId.isEmpty() && CombiIds.isEmpty();
        const Table& t = Tab(kTradeSeat);
        const int market = t.Col("c_market_no"), seat = t.Col("vc_seat_id");
        FillList(Items, t, [&](size_t r) {
            // The market limit always applies; the bound test applies only when an account or
            // combination was asked. FillList leaves out the inactive seats before this is
            // reached.
            return InLimit(t.Str(r, market), Markets, Sep) &&
                   (anySeat || bound.contains(t.Str(r, market) + QLatin1Char('|') + t.Str(r, seat)));
        });
    }
};

// The value of Col in the first row whose Match column equals Code; empty when none.
QString FirstValue(const Table& t, const char* match, const QString& code, const char* col)
{
    // Status is not looked at, so the name of an entry no longer listed can still be shown. A
    // missing Col gives an empty text.
    const int m = t.Col(match), c = t.Col(col);
    for (size_t r = 0; r < t.Count(); ++r)
        if (t.Str(r, m) == code)
            return t.Str(r, c);
    return QString();
}

class CurrencyinfoImpl final : public Impl<ICurrencyinfo> {
public:
    void GetCurrencyName(const QString& Currency, QString& Name) override
    {
        Name = FirstValue(Tab(kCurrencyInfo), "vc_currency_no", Currency, "vc_currency_name");
    }
    void FillCurrencies(QStringList& Items) override { FillList(Items, Tab(kCurrencyInfo)); }
    void GetCurrencyUnit(const QString& Currency, QString& Unit) override
    {
        Unit = FirstValue(Tab(kCurrencyInfo), "vc_currency_no", Currency, "vc_currency_unit");
    }
};

class CurrencyRateImpl final : public Impl<ICurrencyRate> {
public:
    double GetExchangeRate(const QString& Currency) override
    {
        bool ok = false;
        // FirstValue gives an empty text for an unknown currency, which fails the conversion like
        // any other unreadable rate.
        const double rate = FirstValue(Tab(kCurrencyInfo), "vc_currency_no", Currency, "en_exchange_rate").toDouble(&ok);
        // 0 stands for "no usable rate": "7.1" gives 7.1, while "abc", "0", "-1" and an unknown
        // currency all give 0. Callers must test for it before dividing.
        return ok && rate > 0 ? rate : 0;
    }
};

class BrokerchannelImpl final : public Impl<IBrokerchannel> {
public:
    const RBrokerchannel* GetChannel(int SerialNo) override
    {
        const Table& t = Tab(kBrokerChannel);
        const Table& route = Tab(kChannelRoute);  // channel and broker numbers, rebuilt with the channels
        Guard g(lock_);
        // Works as in GetPriceType: two tables loaded before the lock, the second turned into a
        // row map once per copy of the channels.
        idx_.Sync(t, [&route](const Table& t) {
            QHash<QString, size_t> routeRow;
            for (size_t r = 0; r < route.Count(); ++r)
                routeRow.insert(route.Key(r), r);
            const int channelNo = route.Col("vc_channel_no"), brokerNo = route.Col("vc_broker_no");
            return [&t, &route, routeRow, channelNo, brokerNo,
                    c = t.Cols({"l_serial_no", "vc_channel_name", "c_distribution", "vc_entrusts"})](size_t r) {
                const auto it = routeRow.constFind(t.Str(r, c[0]));
                // A channel without a route still has a record, with empty channel and broker
                // numbers.
                const bool routed = it != routeRow.constEnd();
                return RBrokerchannel{.SerialNo = t.Int(r, c[0]),
                                      .Name = t.Text(r, c[1]),
                                      .Distribution = t.Text(r, c[2]),
                                      .Entrusts = t.Text(r, c[3]),
                                      .ChannelNo = routed ? route.Text(*it, channelNo) : "",
                                      .BrokerNo = routed ? route.Text(*it, brokerNo) : ""};
            };
        });
        return idx_.Find(QString::number(SerialNo));
    }
    void FillChannels(QStringList& Items) override { FillList(Items, Tab(kBrokerChannel)); }

private:
    Index<RBrokerchannel> idx_;
};

class BondpropertyImpl final : public Impl<IBondproperty> {
public:
    const RBondproperty* GetBondProperty(const QString& InterCode) override
    {
        const Table& t = Tab(kBondProperty);
        Guard g(lock_);
        idx_.Sync(t, [](const Table& t) {
            return [&t, c = t.Cols({"vc_inter_code", "en_face_rate", "l_begin_date", "l_end_date", "c_pay_interest_type",
                                    "l_pay_times", "c_interest_flag", "en_interest", "l_trade_deadline", "en_bond_price",
                                    "c_net_price", "c_yield_ratio_type", "c_trustee", "c_inside_appraise",
                                    "c_outer_appraise"})](size_t r) {
                return RBondproperty{.InterCode = t.Text(r, c[0]),
                                     .FaceRate = t.Num(r, c[1], 0),
                                     .BeginDate = t.Int(r, c[2]),
                                     .EndDate = t.Int(r, c[3]),
                                     .PayInterestType = t.Text(r, c[4]),
                                     .PayTimes = t.Int(r, c[5]),
                                     .InterestFlag = t.Text(r, c[6]),
                                     .Interest = t.Num(r, c[7], 0),
                                     .TradeDeadline = t.Int(r, c[8]),
                                     .Reserved1 = 0,
                                     .Price = t.Num(r, c[9], 0),
                                     .NetPrice = t.Text(r, c[10]),
                                     .YieldRatioType = t.Text(r, c[11]),
                                     .Trustee = t.Text(r, c[12]),
                                     .InsideAppraise = t.Text(r, c[13]),
                                     .OuterAppraise = t.Text(r, c[14])};
            };
        });
        // Null for a security without a bond row, which is how a caller tells that there are no
        // bond data.
        return idx_.Find(InterCode);
    }

private:
    Index<RBondproperty> idx_;
};

class OperconfigureImpl final : public Impl<IOperconfigure> {
public:
    // Never returns null: an unset parameter gives a record with an empty value. The records are
    // made per call and kept, not indexed, so pointers from earlier calls stay valid and keep
    // their old value after a write.
    const ROperconfigure* GetParam(const QString& Section, const QString& Key) override
    {
        const int op = LoginOperatorNo().toInt();
        const Table& t = Tab(kOperConfigure);
        const int row = Find(t, op, Section, Key);
        // These texts lie in the table copy, which is kept, so they can go into the record as they
        // are.
        if (row >= 0)
            return Keep(op, t.Text(size_t(row), t.Col("vc_section")), t.Text(size_t(row), t.Col("vc_key")),
                        t.Text(size_t(row), t.Col("vc_value")));
        Store& s = Store::Instance();
        // Here the section and key exist only as temporary encoded text, so the store has to keep
        // them before the record may point at them.
        return Keep(op, s.Keep(GbkEncode(Section)), s.Keep(GbkEncode(Key)), "");
    }
    void ReadValue(const QString& Section, const QString& Key, const QString& Default, QString& Value) override
    {
        const Table& t = Tab(kOperConfigure);
        const int row = Find(t, LoginOperatorNo().toInt(), Section, Key);
        // A stored empty value counts as set and is returned; the default is for a missing row
        // only.
        Value = row >= 0 ? t.Str(size_t(row), t.Col("vc_value")) : Default;
    }
    void WriteValue(const QString& Section, const QString& Key, const QString& Value, void*) override
    {
        bool ok = false;
        const int op = LoginOperatorNo().toInt(&ok);
        // Without this, the failed conversion would leave 0 and the value would be saved under
        // operator 0.
        if (!ok)
            throw KwError(QStringLiteral("未登录,不能保存操作员参数!"));
        // Delete followed by insert sets the value whether or not it existed. The order matters:
        // the other way round the delete would remove the row just written. Each statement gets a
        // data set of its own.
        for (const char* sql :
             {"delete from toperconfigure where l_operator_no = :op and vc_section = :sec and vc_key = :key",
              "insert into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) "
              "values (:op, :sec, :key, :val)"}) {
            TKwDataSet q;
            q.SetSyncReq(true);
            q.SetSQLText(QString::fromLatin1(sql));
            q.ParamByName(QStringLiteral("op")).Value = op;
            q.ParamByName(QStringLiteral("sec")).Value = Section;
            q.ParamByName(QStringLiteral("key")).Value = Key;
            // The delete has three parameters and the insert four; naming "val" only when it is
            // there lets one loop serve both.
            if (q.Params().size() > 3)
                q.ParamByName(QStringLiteral("val")).Value = Value;
            q.ExecSQL();
        }
        // Reached only after both statements went through without an error. Brings the cached copy
        // in line, so the next ReadValue sees the new value.
        Store::Instance().Refresh(QStringLiteral("toperconfigure"));
    }
    int Count() override { return int(Tab(kOperConfigure).Count()); }

private:
    // The row number or -1. Operator, section and key are compared separately, and the first match
    // is enough.
    static int Find(const Table& t, int op, const QString& section, const QString& key)
    {
        const int opc = t.Col("l_operator_no"), sec = t.Col("vc_section"), k = t.Col("vc_key");
        for (size_t r = 0; r < t.Count(); ++r)
            if (t.Int(r, opc) == op && t.Str(r, sec) == section && t.Str(r, k) == key)
                return int(r);
        return -1;
    }
    const ROperconfigure* Keep(int op, const char* section, const char* key, const char* value)
    {
        // The lock covers only the adding. The deque keeps earlier records where they are.
        Guard g(lock_);
        recs_.push_back(ROperconfigure{.OperatorNo = op, .Section = section, .Key = key, .Value = value});
        return &recs_.back();
    }
    std::deque<ROperconfigure> recs_;
};

class TradetypesImpl final : public Impl<ITradetypes> {
public:
    void GetTradeTypeName(const QString& Type, QString& Name) override
    {
        Name = FirstValue(Tab(kTradeType), "c_trade_type", Type, "vc_trade_type_name");
    }
    void FillTradeTypes(QStringList& Items) override { FillList(Items, Tab(kTradeType)); }
    const RTradetypesNode* GetNode(int SerialId) override
    {
        const Table& t = Tab(kDimNode);
        Guard g(lock_);
        // These nodes come from ttradetypes, a different table from the ttradetype rows that the
        // names and the list are read from.
        nodes_.Sync(t, [](const Table& t) {
            return [&t, c = t.Cols({"l_serial_id", "l_parent_id", "vc_trade_name", "l_root_id", "l_fund_id", "l_company_id",
                                    "l_dimlayer_id", "c_trade_type"})](size_t r) {
                return RTradetypesNode{.SerialId = t.Int(r, c[0]),
                                       .ParentId = t.Int(r, c[1]),
                                       .Name = t.Text(r, c[2]),
                                       .RootId = t.Int(r, c[3]),
                                       .FundId = t.Int(r, c[4]),
                                       .CompanyId = t.Int(r, c[5]),
                                       .DimLayerId = t.Int(r, c[6]),
                                       .TradeType = t.Text(r, c[7])};
            };
        });
        return nodes_.Find(QString::number(SerialId));
    }

private:
    Index<RTradetypesNode> nodes_;
};

class PriceIntervalImpl final : public Impl<IPriceInterval> {
public:
    // With a step of 0.01 from 0 to 10 and 0.05 from 10 up, a price of 10 lies in the upper
    // interval and answers 0.05, but direction 2 answers 0.01, the step below the edge. At 9.99
    // both directions answer 0.01.
    double GetPriceStep(const QString& Market, const QString& StockType, double Price, int Direction) override
    {
        const Table& t = Tab(kPriceInterval);
        const int market = t.Col("c_market_no"), type = t.Col("c_stock_type"), begin = t.Col("en_begin_price"),
                  end0 = t.Col("en_end_price"), step = t.Col("en_price_step");
        // Prices are sums of steps: an edge reached by adding steps counts as the edge.
        constexpr double kEdge = 1e-9;
        // The step of the interval the price lies in, and that of the interval ending exactly at
        // the price. 0 means not found and is also returned when no interval fits.
        double at = 0, below = 0;
        for (size_t r = 0; r < t.Count(); ++r) {
            if (t.Str(r, market) != Market || t.Str(r, type) != StockType)
                continue;
            const double from = t.Num(r, begin, 0), end = t.Num(r, end0, 0);
            // The begin belongs to the interval and the end does not; an end of 0 means open
            // upwards. With the tolerance, 9.9999999999 is treated as 10 and falls into the
            // interval that starts there. The first fitting row wins.
            if (Price >= from - kEdge && (end <= 0 || Price < end - kEdge) && at == 0)
                at = t.Num(r, step, 0);
            // Only a price standing on the upper edge counts, and it must be above the begin, so
            // an interval of no width is not taken.
            if (end > 0 && Price > from + kEdge && std::abs(Price - end) <= kEdge && below == 0)
                below = t.Num(r, step, 0);
        }
        // Direction 2 falls back to the normal step when the price is not on an edge; the other
        // directions never use the lower one.
        return Direction == 2 && below > 0 ? below : at;
    }
    void FillIntervals(QStringList& Items, const QString& Market, const QString& StockType) override
    {
        const Table& t = Tab(kPriceInterval);
        const int market = t.Col("c_market_no"), type = t.Col("c_stock_type");
        FillList(Items, t, [&](size_t r) { return t.Str(r, market) == Market && t.Str(r, type) == StockType; });
    }
    double GetFutureTick(const QString& InterCode, const QString& KindCode, const QString& TickClass) override
    {
        const Table& t = Tab(kFutureTick);
        const int kind = t.Col("vc_kind_code"), cls = t.Col("c_interval_class"), inter = t.Col("vc_inter_code"),
                  step = t.Col("en_price_step");
        double ofKind = 0;
        for (size_t r = 0; r < t.Count(); ++r) {
            if (t.Str(r, kind) != KindCode || t.Str(r, cls) != TickClass)
                continue;
            // The contract's own row ends the search, even if a row for the whole kind was met
            // before it.
            if (t.Str(r, inter) == InterCode)
                return t.Num(r, step, 0);
            // A row without a contract code holds for the whole kind; it is only remembered, as
            // the contract's own row may still follow.
            if (t.Str(r, inter).isEmpty() && ofKind == 0)
                ofKind = t.Num(r, step, 0);
        }
        return ofKind;
    }
};

class HgRatioImpl final : public Impl<IHgRatio> {
public:
    double GetRatio(const QString& InterCode, int Date) override
    {
        const Table& t = Tab(kHgRatio);
        const int inter = t.Col("vc_inter_code"), begin = t.Col("l_begin_date"), ratio0 = t.Col("en_ratio");
        // Before the first begin date the answer is 0. With rows beginning at 100 and 200 and
        // ratios 0.7 and 0.8, date 150 gives 0.7 and date 200 gives 0.8.
        double ratio = 0;
        for (size_t r = 0; r < t.Count(); ++r)  // by begin date: the last one started wins
            if (t.Str(r, inter) == InterCode && t.Int(r, begin) <= Date)
                ratio = t.Num(r, ratio0, 0);
        return ratio;
    }
    void FillRatios(QStringList& Items, const QString& InterCode) override
    {
        const Table& t = Tab(kHgRatio);
        const int inter = t.Col("vc_inter_code");
        FillList(Items, t, [&](size_t r) { return t.Str(r, inter) == InterCode; });
    }
    int GetParameter(const QString& InterCode, const QString& ParameterType) override
    {
        const Table& t = Tab(kHgRatio);
        const int inter = t.Col("vc_inter_code"), type = t.Col("c_parameter_type"), ratio = t.Col("l_ratio");
        // A missing type column would read as empty and match an empty ParameterType, so both
        // columns are required before any row is compared.
        if (type < 0 || ratio < 0)
            return -1;
        for (size_t r = 0; r < t.Count(); ++r)
            if (t.Str(r, inter) == InterCode && t.Str(r, type) == ParameterType)
                return t.Int(r, ratio);
        // -1 means not found; a row that is found but whose l_ratio is not a whole number gives 0.
        return -1;
    }
};

class FuturesInfoImpl final : public Impl<IFuturesInfo> {
public:
    const RFuturesinfo* GetFutures(const QString& InterCode) override
    {
        const Table& t = Tab(kFuturesInfo);
        Guard g(lock_);
        idx_.Sync(t, [](const Table& t) {
            return [&t, c = t.Cols({"vc_inter_code", "c_market_no", "vc_kind_code", "en_multiple", "en_margin_ratio",
                                    "l_last_trade_date", "c_status", "c_market_order_flag", "en_pre_settlement_price",
                                    "en_ref_price", "l_buy_unit", "l_sell_unit", "vc_target_code", "l_kind_no", "l_date",
                                    "l_begin_date", "l_deliver_date"})](size_t r) {
                return RFuturesinfo{.InterCode = t.Text(r, c[0]),
                                    .Market = t.Text(r, c[1]),
                                    .KindCode = t.Text(r, c[2]),
                                    .Multiple = t.Num(r, c[3], 1),
                                    .MarginRatio = t.Num(r, c[4], 0),
                                    .LastTradeDate = t.Int(r, c[5]),
                                    .Reserved = 0,
                                    .Status = t.Text(r, c[6]),
                                    .MarketOrderFlag = t.Text(r, c[7]),
                                    .PreSettlePrice = t.Num(r, c[8], 0),
                                    .RefPrice = t.Num(r, c[9], 0),
                                    .BuyUnit = t.Int(r, c[10]),
                                    .SellUnit = t.Int(r, c[11]),
                                    .TargetCode = t.Text(r, c[12]),
                                    .KindNo = t.Int(r, c[13]),
                                    .InfoDate = t.Int(r, c[14]),
                                    .BeginDate = t.Int(r, c[15]),
                                    .DeliverDate = t.Int(r, c[16])};
            };
        });
        return idx_.Find(InterCode);
    }
    void FillFutures(QStringList& Items, const QString& KindCode) override
    {
        const Table& t = Tab(kFuturesInfo);
        const int kind = t.Col("vc_kind_code");
        FillList(Items, t, [&](size_t r) { return KindCode.isEmpty() || t.Str(r, kind) == KindCode; });
    }
    int Count() override { return int(Tab(kFuturesInfo).Count()); }

private:
    Index<RFuturesinfo> idx_;
};

class BusinessDealConfigImpl final : public Impl<IBusinessDealConfig> {
public:
    int Count() override { return int(Tab(kBusinessDealConfig).Count()); }
    const RBusinessDealConfig* GetConfig(const QString& Business, const QString& Market, const QString& DealKind) override
    {
        const Table& t = Tab(kBusinessDealConfig);
        Guard g(lock_);
        idx_.Sync(t, [](const Table& t) {
            return [&t, c = t.Cols({"vc_business", "c_market_no", "c_deal_kind", "c_flag1", "c_flag2"})](size_t r) {
                return RBusinessDealConfig{.Business = t.Text(r, c[0]),
                                           .Market = t.Text(r, c[1]),
                                           .DealKind = t.Text(r, c[2]),
                                           .Flag1 = t.Text(r, c[3]),
                                           .Flag2 = t.Text(r, c[4])};
            };
        });
        // All three parts have to match exactly; there is no fallback to a row with an empty
        // market or kind.
        return idx_.Find(Business + QLatin1Char('|') + Market + QLatin1Char('|') + DealKind);
    }

private:
    Index<RBusinessDealConfig> idx_;
};

class AccountgroupImpl final : public Impl<IAccountgroup> {
public:
    int Count() override
    {
        const Table& t = Tab(kAccountGroup);
        // Counts active groups, so it agrees with FillGroups; the plain Count methods of several
        // other classes here count all rows.
        int n = 0;
        for (size_t r = 0; r < t.Count(); ++r)
            n += t.Active(r) ? 1 : 0;
        return n;
    }
    void GetGroupName(int GroupId, QString& Name) override
    {
        // Stays empty when no active group has this number. The walk does not stop at a match, so
        // the last one would answer.
        Name.clear();
        const Table& t = Tab(kAccountGroup);
        const int id = t.Col("l_group_id"), name = t.Col("vc_group_name");
        for (size_t r = 0; r < t.Count(); ++r)
            if (t.Active(r) && t.Int(r, id) == GroupId)
                Name = t.Str(r, name);
    }
    void FillGroups(QStringList& Items) override { FillList(Items, Tab(kAccountGroup)); }
    void FillMembers(QStringList& Items, int GroupId) override
    {
        const Table& m = Tab(kGroupFundCombi);
        const int group = m.Col("l_group_id");
        // One entry for each member row, "fund|unit|combination", so a fund can appear several
        // times.
        FillList(Items, m, [&](size_t r) { return m.Int(r, group) == GroupId; });
    }
    bool IsMember(int GroupId, int FundId) override
    {
        const Table& m = Tab(kGroupFundCombi);
        const int group = m.Col("l_group_id"), fund = m.Col("l_fund_id");
        for (size_t r = 0; r < m.Count(); ++r)
            if (m.Int(r, group) == GroupId && m.Int(r, fund) == FundId)
                return true;
        return false;
    }
    // Both directions use the same helper with the two columns swapped: fund 5 in groups 1 and 3
    // gives "1,3".
    void GroupsOf(int FundId, QString& GroupIds) override { GroupIds = Distinct("l_fund_id", FundId, "l_group_id"); }
    void GetGroupFunds(int GroupId, QString& FundIds) override { FundIds = Distinct("l_group_id", GroupId, "l_fund_id"); }
    void FillCompanyGroups(QStringList& Items, int CompanyNo) override
    {
        const Table& t = Tab(kAccountGroup);
        const int company = t.Col("l_company_no");
        FillList(Items, t, [&](size_t r) { return t.Int(r, company) == CompanyNo; });
    }

private:
    // The distinct values of Col among the member rows whose Match column is Value, comma-joined.
    static QString Distinct(const char* match, int value, const char* col)
    {
        const Table& m = Tab(kGroupFundCombi);
        const int mc = m.Col(match), c = m.Col(col);
        // Keeps the order of first appearance, which is the table's order by group and then fund.
        QStringList ids;
        for (size_t r = 0; r < m.Count(); ++r)
            if (m.Int(r, mc) == value && !ids.contains(m.Str(r, c)))
                ids << m.Str(r, c);
        return ids.join(QLatin1Char(','));
    }
};

class SeatImpl final : public Impl<ISeat> {
public:
    const RSeat* GetSeat(const QString& Market, const QString& SeatId) override
    {
        const Table& t = Tab(kTradeSeat);
        Guard g(lock_);
        idx_.Sync(t, [](const Table& t) {
            return [&t, c = t.Cols({"vc_seat_id", "c_market_no", "vc_seat_name", "c_status"})](size_t r) {
                return RSeat{.SeatId = t.Text(r, c[0]),
                             .Market = t.Text(r, c[1]),
                             .Name = t.Text(r, c[2]),
                             .Status = t.Text(r, c[3])};
            };
        });
        // Finds inactive seats too and hands out their status, while FillSeats lists only the
        // active ones.
        return idx_.Find(Market + QLatin1Char('|') + SeatId);
    }
    void FillSeats(QStringList& Items, const QString& Market) override
    {
        const Table& t = Tab(kTradeSeat);
        const int market = t.Col("c_market_no");
        FillList(Items, t, [&](size_t r) { return Market.isEmpty() || t.Str(r, market) == Market; });
    }

private:
    Index<RSeat> idx_;
};

class BrokerImpl final : public Impl<IBroker> {
public:
    void GetBrokerName(const QString& BrokerNo, QString& Name) override
    {
        Name = FirstValue(Tab(kBroker), "vc_broker_no", BrokerNo, "vc_broker_name");
    }
    void FillBrokers(QStringList& Items) override { FillList(Items, Tab(kBroker)); }
};

class BusinFlagImpl final : public Impl<IBusinFlag> {
public:
    void GetBusinFlagName(int Flag, QString& Name) override
    {
        Name.clear();
        const Table& t = Tab(kBusinFlag);
        const int flag = t.Col("l_busin_flag"), name = t.Col("vc_busin_name");
        for (size_t r = 0; r < t.Count(); ++r)
            if (t.Int(r, flag) == Flag)
                Name = t.Str(r, name);
    }
    void FillBusinFlags(QStringList& Items) override { FillList(Items, Tab(kBusinFlag)); }
    void GetBusinType(int Flag, QString& Type) override
    {
        Type.clear();
        const Table& t = Tab(kBusinFlag);
        const int flag = t.Col("l_busin_flag"), type = t.Col("c_busin_type");
        // Without the type column the loop does not run and the type stays empty. The value is
        // trimmed so that padding does not get in the way of a comparison.
        for (size_t r = 0; type >= 0 && r < t.Count(); ++r)
            if (t.Int(r, flag) == Flag)
                Type = t.Str(r, type).trimmed();
    }
};

class TradeRivalImpl final : public Impl<ITradeRival> {
public:
    const RTradeRival* GetRival(int RivalId) override
    {
        const Table& t = Tab(kTradeRival);
        Guard g(lock_);
        idx_.Sync(t, [](const Table& t) {
            return [&t, c = t.Cols({"l_rival_id", "vc_rival_code", "vc_rival_name", "c_rival_type", "l_combi_id",
                                    "c_trade_class", "c_chinabond_dvp", "c_shclearing_dvp"})](size_t r) {
                // c[4] comes second because named initializers must follow the declaration order
                // of the struct, while the column list has its own order.
                return RTradeRival{.RivalId = t.Int(r, c[0]),
                                   .CombiId = t.Int(r, c[4]),
                                   .Code = t.Text(r, c[1]),
                                   .Name = t.Text(r, c[2]),
                                   .Type = t.Text(r, c[3]),
                                   .TradeClass = t.Text(r, c[5]),
                                   .ChinabondDvp = t.Text(r, c[6]),
                                   .ShclearingDvp = t.Text(r, c[7])};
            };
        });
        return idx_.Find(QString::number(RivalId));
    }
    void FillRivals(QStringList& Items, const QString& Type) override
    {
        const Table& t = Tab(kTradeRival);
        const int type = t.Col("c_rival_type");
        FillList(Items, t, [&](size_t r) { return Type.isEmpty() || t.Str(r, type) == Type; });
    }
    void FillFundRivals(QStringList& Items, int FundId, const QString& Types) override
    {
        const Table& t = Tab(kTradeRival);
        const int type = t.Col("c_rival_type"), combi = t.Col("l_combi_id");
        // An empty Types gives an empty list, and then no counterparty passes: neither the type
        // test nor the template test can succeed. This differs from FillRivals, where an empty
        // type means all.
        const QStringList types = Types.split(QLatin1Char(','), Qt::SkipEmptyParts);
        const Table& combis = Tab(kCombi);
        const int combiId = combis.Col("l_combi_id"), combiFund = combis.Col("l_fund_id");
        // A counterparty serves a kind by its type or by the fund's template naming the kind among
        // its directions (a repo desk asks "5,6" of the banks it pledges with).
        const Table& templates = Tab(kTradeRivalTemplate);
        const int tFund = templates.Col("l_fund_id"), tRival = templates.Col("l_rival_id"),
                  tDirections = templates.Col("vc_entrust_directions"), rivalId = t.Col("l_rival_id");
        // Walks all template rows of the fund and counterparty, not just the first; one row that
        // names one of the kinds is enough.
        const auto inTemplate = [&](int Rival) {
            for (size_t k = 0; k < templates.Count(); ++k)
                if (templates.Int(k, tFund) == FundId && templates.Int(k, tRival) == Rival) {
                    const QStringList directions = templates.Str(k, tDirections).split(QLatin1Char(','));
                    for (const QString& kind : types)
                        if (directions.contains(kind))
                            return true;
                }
            return false;
        };
        FillList(Items, t, [&](size_t r) {
            if (!types.contains(t.Str(r, type)) && !inTemplate(t.Int(r, rivalId)))
                return false;
            // An own-fund counterparty of this very fund would make it trade with itself.
            const int own = t.Int(r, combi);
            // 0 means the counterparty stands for no combination of ours, so it cannot be the fund
            // itself.
            if (own == 0)
                return true;
            // If the counterparty's combination 900 belongs to fund 5, it is left out when fund 5
            // asks and offered to the others. A combination that is not cached does not rule it
            // out.
            for (size_t k = 0; k < combis.Count(); ++k)
                if (combis.Int(k, combiId) == own)
                    return combis.Int(k, combiFund) != FundId;
            return true;
        });
    }
    int GetRivalOfCombi(int CombiId) override
    {
        const Table& t = Tab(kTradeRival);
        const int id = t.Col("l_rival_id"), type = t.Col("c_rival_type"), combi = t.Col("l_combi_id"),
                  status = t.Col("c_status");
        // Accepts any status but "0", an empty one included, which is wider than Active. The first
        // counterparty of type "2" for the combination answers, and 0 means none.
        for (size_t r = 0; r < t.Count(); ++r)
            if (t.Int(r, combi) == CombiId && t.Str(r, type) == QLatin1String("2") && t.Str(r, status) != QLatin1String("0"))
                return t.Int(r, id);
        return 0;
    }
    const RTradeRivalTemplate* GetRivalTemplate(int FundId, int RivalId) override
    {
        const Table& t = Tab(kTradeRivalTemplate);
        Guard g(lock_);
        templates_.Sync(t, [](const Table& t) {
            return [&t, c = t.Cols({"l_fund_id", "l_rival_id", "vc_entrust_directions", "c_deliver_settle_type",
                                    "c_receive_settle_type"})](size_t r) {
                return RTradeRivalTemplate{.FundId = t.Int(r, c[0]),
                                           .RivalId = t.Int(r, c[1]),
                                           .Directions = t.Text(r, c[2]),
                                           .DeliverSettleType = t.Text(r, c[3]),
                                           .ReceiveSettleType = t.Text(r, c[4])};
            };
        });
        // Only the exact pair of fund and counterparty is looked up here; templates that apply
        // through groups are found by RivalGroupTemplate.
        return templates_.Find(QString::number(FundId) + QLatin1Char('|') + QString::number(RivalId));
    }

    const RRivalGroupTemplate* RivalGroupTemplate(int FundId, int RivalId, const QString& Direction) override
    {
        // Both tables are fetched before the lock. The records, the group membership and the
        // look-up index are then each brought up to date on their own, as either table may have
        // been replaced without the other.
        const Table& t = Tab(kRivalGroupTemplate);
        const Table& members = Tab(kRivalGroupDetail);
        Guard g(lock_);
        groupTemplates_.Sync(t, [](const Table& t) {
            return [&t, c = t.Cols({"l_serial_id", "vc_layer_id", "vc_group_ids", "vc_entrusts", "c_buy_settlement",
                                    "c_sale_settlement", "vc_control_rights"})](size_t r) {
                return RRivalGroupTemplate{.SerialId = t.Int(r, c[0]),
                                           .FundId = t.Int(r, c[1]),
                                           .GroupIds = t.Text(r, c[2]),
                                           .Entrusts = t.Text(r, c[3]),
                                           .BuySettlement = t.Text(r, c[4]),
                                           .SaleSettlement = t.Text(r, c[5]),
                                           .ControlRights = t.Text(r, c[6])};
            };
        });
        // The members have their own address test, so a reload of the group details alone is
        // noticed even when the templates did not change.
        if (membersOf_ != &members) {
            membersOf_ = &members;
            groupsOf_.clear();
            const int group = members.Col("l_group_id"), rival = members.Col("l_rival_id");
            for (size_t r = 0; r < members.Count(); ++r)
                groupsOf_[members.Int(r, rival)].push_back(QByteArray(members.Text(r, group)).trimmed());
        }
        // Directions are single characters in the index, so a text of any other length cannot
        // match and ends here.
        if (Direction.size() != 1 || groupTemplates_.generations.empty())
            return nullptr;
        // The generation itself is what firstOf_ compares against: generations are never dropped,
        // so a different address means different templates.
        const std::deque<RRivalGroupTemplate>& rows = groupTemplates_.generations.back();
        if (firstOf_.rows != &rows)
            firstOf_.Build(t, rows);
        // The first template of the table, in its order, that names one of the counterparty's
        // groups or all of them: the earliest row among those the index keeps.
        const auto at = firstOf_.byFundDirection.find({FundId, Direction.at(0).toLatin1()});
        if (at == firstOf_.byFundDirection.end())
            return nullptr;
        // Starts with the first template for all groups, or SIZE_MAX if there is none. With that
        // at row 9 and the counterparty's groups first named in rows 3 and 12, the minimum is 3
        // and row 3 answers.
        size_t first = at->second.all;
        if (const auto held = groupsOf_.find(RivalId); held != groupsOf_.end())
            for (const QByteArray& gid : held->second)
                if (const auto g = at->second.byGroup.find(gid); g != at->second.byGroup.end())
                    first = std::min(first, g->second);
        // SIZE_MAX is never below the size, so "nothing found" turns into null without a test of
        // its own.
        return first < rows.size() ? &rows[first] : nullptr;
    }

private:
    Index<RTradeRival> idx_;
    Index<RTradeRivalTemplate> templates_;
    Index<RRivalGroupTemplate> groupTemplates_;
    const Table* membersOf_ = nullptr;
    std::map<int, std::vector<QByteArray>> groupsOf_;  // counterparty -> its groups
    // The fund's templates of layer "1" by direction: the first row naming each group and the
    // first naming all ("-1"), so a look-up does not walk every template.
    struct FirstTemplates {
        struct Rows {
            // The largest value stands for "none", which lets std::min take the first real row
            // without a special case.
            size_t all = SIZE_MAX;
            std::map<QByteArray, size_t> byGroup;
        };
        const std::deque<RRivalGroupTemplate>* rows = nullptr;
        std::map<std::pair<int, char>, Rows> byFundDirection;
        // Must be given the table the records were made from, because row numbers are used for
        // both. Called with lock_ held.
        void Build(const Table& t, const std::deque<RRivalGroupTemplate>& of)
        {
            rows = &of;
            byFundDirection.clear();
            const int layer = t.Col("c_layer_type");
            // The layer is not part of the record, so it is read from the table row with the same
            // number.
            for (size_t r = 0; r < of.size(); ++r) {
                if (t.Str(r, layer) != QLatin1String("1"))
                    continue;
                const RRivalGroupTemplate& x = of[r];
                const QByteArray groups = QByteArray(x.GroupIds).trimmed();
                // Entrusts holds one character for each direction, so a template for "13" is
                // entered under '1' and under '3'.
                for (const char* d = x.Entrusts; d && *d; ++d) {
                    Rows& at = byFundDirection[{x.FundId, *d}];
                    // "-1" must be the whole text to mean all groups. Such a row is entered only
                    // as "all", not under a group called -1.
                    if (groups == "-1") {
                        at.all = std::min(at.all, r);
                        continue;
                    }
                    // Ids are trimmed here as they are when the members are read; a blank after a
                    // comma would otherwise make the two sides differ.
                    for (const QByteArray& gid : groups.split(','))
                        at.byGroup.emplace(gid.trimmed(), r);  // keeps the earliest row
                }
            }
        }
    } firstOf_;
};

class FutureKindImpl final : public Impl<IFutureKind> {
public:
    const RFutureKind* GetKind(const QString& Market, const QString& KindCode) override
    {
        const Table& t = Tab(kFutureKind);
        Guard g(lock_);
        idx_.Sync(t, [](const Table& t) {
            return [&t, c = t.Cols({"vc_kind_code", "c_market_no", "vc_kind_name", "en_multiple", "l_market_buy_max",
                                    "l_market_sell_max", "l_limit_buy_max", "l_limit_sell_max"})](size_t r) {
                return RFutureKind{.KindCode = t.Text(r, c[0]),
                                   .Market = t.Text(r, c[1]),
                                   .Name = t.Text(r, c[2]),
                                   .Multiple = t.Num(r, c[3], 1),
                                   .MarketBuyMax = t.Num(r, c[4], 0),
                                   .MarketSellMax = t.Num(r, c[5], 0),
                                   .LimitBuyMax = t.Num(r, c[6], 0),
                                   .LimitSellMax = t.Num(r, c[7], 0)};
            };
        });
        return idx_.Find(Market + QLatin1Char('|') + KindCode);
    }
    void FillKinds(QStringList& Items, const QString& Market) override
    {
        const Table& t = Tab(kFutureKind);
        const int market = t.Col("c_market_no");
        // Lists active kinds only, whereas GetKind also finds the others.
        FillList(Items, t, [&](size_t r) { return Market.isEmpty() || t.Str(r, market) == Market; });
    }

private:
    Index<RFutureKind> idx_;
};

class InvestFundInfoImpl final : public Impl<IInvestFundInfo> {
public:
    const RInvestFundinfo* GetInvestFund(const QString& InterCode) override
    {
        const Table& t = Tab(kInvestFundInfo);
        Guard g(lock_);
        idx_.Sync(t, [](const Table& t) {
            return [&t, c = t.Cols({"vc_inter_code", "vc_fund_name", "vc_fund_company", "c_fund_type", "en_nav",
                                    "l_nav_date", "c_inexchange_flag"})](size_t r) {
                return RInvestFundinfo{.InterCode = t.Text(r, c[0]),
                                       .Name = t.Text(r, c[1]),
                                       .Company = t.Text(r, c[2]),
                                       .FundType = t.Text(r, c[3]),
                                       .Nav = t.Num(r, c[4], 0),
                                       .NavDate = t.Int(r, c[5]),
                                       .InExchangeFlag = t.Text(r, c[6])};
            };
        });
        return idx_.Find(InterCode);
    }
    void FillInvestFunds(QStringList& Items, const QString& FundType) override
    {
        const Table& t = Tab(kInvestFundInfo);
        const int type = t.Col("c_fund_type");
        FillList(Items, t, [&](size_t r) { return FundType.isEmpty() || t.Str(r, type) == FundType; });
    }

private:
    Index<RInvestFundinfo> idx_;
};

class OtcdeskConfigImpl final : public Impl<IOtcdeskConfig> {
public:
    void GetValue(const QString& Key, const QString& Default, QString& Value) override
    {
        const Table& t = Tab(kOtcdeskConfig);
        const int key = t.Col("vc_config_key"), value = t.Col("vc_config_value");
        for (size_t r = 0; r < t.Count(); ++r)
            if (t.Str(r, key) == Key) {
                Value = t.Str(r, value);
                return;
            }
        // Reached when no row has the key. A row whose value is empty has already returned that
        // empty value.
        Value = Default;
    }
    void FillConfigs(QStringList& Items) override { FillList(Items, Tab(kOtcdeskConfig)); }
    void FillBusinConfigs(QStringList& Lines, const QString& Market, const QString& BusinClass, const QString& Direction,
                          const QString& Flags, const QString& Sep) override
    {
        Lines.clear();
        const Table& t = Tab(kOtcdeskConfig);
        const std::vector<int> c = t.Cols({"l_busin_flag", "c_market_no", "c_busin_class", "c_auto_confirm",
                                           "c_judge_available", "c_execute_type", "c_entrust_direction"});
        // An empty Flags gives no elements, and the test below then rejects each row; here an
        // empty list does not mean "any".
        const QStringList flags = Flags.split(Sep.isEmpty() ? QStringLiteral(",") : Sep, Qt::SkipEmptyParts);
        for (size_t r = 0; r < t.Count(); ++r) {
            const QString flag = t.Str(r, c[0]), dir = t.Str(r, c[6]);
            // Market and class must be equal. The direction limits only when both the caller and
            // the row name one, so a row without a direction holds for all of them. Rows without a
            // flag belong to the plain key and value settings and are skipped.
            if (flag.isEmpty() || t.Str(r, c[1]) != Market || t.Str(r, c[2]) != BusinClass || !flags.contains(flag) ||
                (!Direction.isEmpty() && !dir.isEmpty() && dir != Direction))
                continue;
            // Six parts: flag, market, class, c_auto_confirm, c_judge_available and
            // c_execute_type. The direction takes part in the choice but not in the line.
            Lines << flag + QLatin1Char('|') + t.Str(r, c[1]) + QLatin1Char('|') + t.Str(r, c[2]) + QLatin1Char('|') +
                         t.Str(r, c[3]) + QLatin1Char('|') + t.Str(r, c[4]) + QLatin1Char('|') + t.Str(r, c[5]);
        }
    }
};

class RealdealImpl final : public Impl<IRealdeal> {
public:
    int Count() override { return int(Tab(kRealDeal).Count()); }
    void FillDeals(QStringList& Items, const QString& CombiIds, const QString& Sep) override
    {
        const Table& t = Tab(kRealDeal);
        const int combi = t.Col("l_combi_id");
        // An empty CombiIds lists all deals; otherwise the ids are compared whole.
        FillList(Items, t, [&](size_t r) { return InLimit(t.Str(r, combi), CombiIds, Sep); });
    }
    void FillStockDeals(QStringList& Items, const QString& InterCode) override
    {
        Items.clear();
        const Table& t = Tab(kRealDeal);
        // A line is "amount|price|direction|time". The amount is cut to a whole number, and
        // dividing the time by 100 drops the seconds: 93015 becomes 930.
        const std::vector<int> c = t.Cols(
            {"vc_inter_code", "en_deal_amount", "en_deal_price", "c_entrust_direction", "l_deal_time"});
        for (size_t r = 0; r < t.Count(); ++r) {
            if (t.Str(r, c[0]) != InterCode)
                continue;
            // The time is kept hhmmss; the chart places a deal by its minute.
            Items << QStringList{QString::number(qint64(t.Num(r, c[1], 0))), t.Str(r, c[2]), t.Str(r, c[3]),
                                 QString::number(t.Int(r, c[4]) / 100)}
                         .join(QLatin1Char('|'));
        }
    }
};

template <typename I, typename T>
void Hand(I** out)
{
    // One object for each interface and class, created on the first call and shared by all
    // callers; its creation is thread-safe in C++.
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
    // Only KwError is translated; any other exception passes through unchanged.
    try {
        Hand<I, T>(out);
    } catch (const KwError& e) {
        throw std::runtime_error(e.message().toStdString());
    }
}

}  // namespace

TARN_EXPORT void SystemInfo(ISystemInfo** out)
{
    // Asking for an object reads no table: the constructors load nothing, and the first getter
    // call that needs a table does. The exports below all work this way.
    HandGuarded<ISystemInfo, SystemInfoImpl>(out);
}
TARN_EXPORT void SysParameter(ISysParameter** out)
{
    HandGuarded<ISysParameter, SysParameterImpl>(out);
}
TARN_EXPORT void StockInfo(IStockInfo** out)
{
    HandGuarded<IStockInfo, StockInfoImpl>(out);
}
TARN_EXPORT void FundInfo(IFundInfo** out)
{
    HandGuarded<IFundInfo, FundInfoImpl>(out);
}
TARN_EXPORT void Asset(IAsset** out)
{
    HandGuarded<IAsset, AssetImpl>(out);
}
TARN_EXPORT void Combi(ICombi** out)
{
    HandGuarded<ICombi, CombiImpl>(out);
}
TARN_EXPORT void EntrustDirection(IEntrustDirection** out)
{
    HandGuarded<IEntrustDirection, EntrustDirectionImpl>(out);
}
TARN_EXPORT void StockType(IStockType** out)
{
    HandGuarded<IStockType, StockTypeImpl>(out);
}
TARN_EXPORT void Operator(IOperator** out)
{
    HandGuarded<IOperator, OperatorImpl>(out);
}
TARN_EXPORT void Marketinfo(IMarketinfo** out)
{
    HandGuarded<IMarketinfo, MarketinfoImpl>(out);
}
TARN_EXPORT void Dictionary(IDictionary** out)
{
    HandGuarded<IDictionary, DictionaryImpl>(out);
}
TARN_EXPORT void Opmenurights(IOpmenurights** out)
{
    HandGuarded<IOpmenurights, OpmenurightsImpl>(out);
}
TARN_EXPORT void Companyinfo(ICompanyinfo** out)
{
    HandGuarded<ICompanyinfo, CompanyinfoImpl>(out);
}
TARN_EXPORT void EntrustDirectionDetail(IEntrustDirectionDetail** out)
{
    HandGuarded<IEntrustDirectionDetail, EntrustDirectionDetailImpl>(out);
}
TARN_EXPORT void Entruststockholder(IEntrustStockHolder** out)
{
    HandGuarded<IEntrustStockHolder, EntrustStockHolderImpl>(out);
}
TARN_EXPORT void Tradeseat(ITradeseat** out)
{
    HandGuarded<ITradeseat, TradeseatImpl>(out);
}
TARN_EXPORT void Currencyinfo(ICurrencyinfo** out)
{
    HandGuarded<ICurrencyinfo, CurrencyinfoImpl>(out);
}
TARN_EXPORT void Currencyrate(ICurrencyRate** out)
{
    HandGuarded<ICurrencyRate, CurrencyRateImpl>(out);
}
TARN_EXPORT void Brokerchannel(IBrokerchannel** out)
{
    HandGuarded<IBrokerchannel, BrokerchannelImpl>(out);
}
TARN_EXPORT void Broker(IBroker** out)
{
    HandGuarded<IBroker, BrokerImpl>(out);
}
TARN_EXPORT void Operconfigure(IOperconfigure** out)
{
    HandGuarded<IOperconfigure, OperconfigureImpl>(out);
}
TARN_EXPORT void Tradetypes(ITradetypes** out)
{
    HandGuarded<ITradetypes, TradetypesImpl>(out);
}
TARN_EXPORT void Priceinterval(IPriceInterval** out)
{
    HandGuarded<IPriceInterval, PriceIntervalImpl>(out);
}
TARN_EXPORT void HgRatio(IHgRatio** out)
{
    HandGuarded<IHgRatio, HgRatioImpl>(out);
}
TARN_EXPORT void Bondproperty(IBondproperty** out)
{
    HandGuarded<IBondproperty, BondpropertyImpl>(out);
}
TARN_EXPORT void FuturesInfo(IFuturesInfo** out)
{
    HandGuarded<IFuturesInfo, FuturesInfoImpl>(out);
}
TARN_EXPORT void Seat(ISeat** out)
{
    HandGuarded<ISeat, SeatImpl>(out);
}
TARN_EXPORT void BusinFlag(IBusinFlag** out)
{
    HandGuarded<IBusinFlag, BusinFlagImpl>(out);
}
TARN_EXPORT void TradeRival(ITradeRival** out)
{
    HandGuarded<ITradeRival, TradeRivalImpl>(out);
}
TARN_EXPORT void FutureKind(IFutureKind** out)
{
    HandGuarded<IFutureKind, FutureKindImpl>(out);
}
TARN_EXPORT void InvestFundInfo(IInvestFundInfo** out)
{
    HandGuarded<IInvestFundInfo, InvestFundInfoImpl>(out);
}
TARN_EXPORT void OtcdeskConfig(IOtcdeskConfig** out)
{
    HandGuarded<IOtcdeskConfig, OtcdeskConfigImpl>(out);
}
TARN_EXPORT void Realdeal(IRealdeal** out)
{
    HandGuarded<IRealdeal, RealdealImpl>(out);
}
TARN_EXPORT void Accountgroup(IAccountgroup** out)
{
    HandGuarded<IAccountgroup, AccountgroupImpl>(out);
}
TARN_EXPORT void BusinessDealConfig(IBusinessDealConfig** out)
{
    HandGuarded<IBusinessDealConfig, BusinessDealConfigImpl>(out);
}

// The funds an operator may see are those of the login's company; the column comes from the
// calling code, never from what a user typed.
TARN_EXPORT void GetRightLimitSQL(char16_t* condition, int size, const char16_t* column, const char16_t* kind1,
                                  const char16_t* kind2, const char16_t*)
{
    QString company;
    try {
        GetCompanyNo(company);
    } catch (const KwError&) {
        // No company yet reads as none.
    }
    bool ok = false;
    // The commas are removed as in OperatorImpl::Fill; a company that cannot be read leaves ok
    // false and the condition below shows nothing.
    const int no = company.remove(QLatin1Char(',')).toInt(&ok);
    const QString col = FromExportText(column);
    // The column is pasted into the condition and cannot be a bound parameter, so it has to be a
    // plain name with at most one prefix: "f.l_fund_id" passes, while "a.b.c", an empty text and
    // anything with blanks or brackets do not.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    if (!ok || !name.match(col).hasMatch()) {
        ToExportText(QStringLiteral("1=0"), condition, size);  // nothing visible rather than everything
        return;
    }
    if (FromExportText(kind1) == QLatin1String("2")) {
        // A unit column: the company's units the operator holds every right of kind2 on (a
        // right on the fund covers its units).
        const QString right = FromExportText(kind2).isEmpty() ? QStringLiteral("1") : FromExportText(kind2);
        bool opOk = false;
        const int op = LoginOperatorNo().toInt(&opOk);
        // Each character of the right becomes part of the statement, so only one to nine digits
        // are accepted; anything else gives the empty view.
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
        if (!opOk || !digits.match(right).hasMatch()) {
            ToExportText(QStringLiteral("1=0"), condition, size);
            return;
        }
        QString held;
        // One condition per digit, joined by "and": "12" asks for a row whose vc_rights holds both
        // '1' and '2'. They all apply to the same right row, so two rows with one right each do
        // not add up.
        for (const QChar d : right)
            held += QStringLiteral(" and instr(r.vc_rights, '") + d + QStringLiteral("') > 0");
        // The markers are filled in order: company number, operator number and the conditions just
        // built. A unit must belong to a fund of the company and be covered by a right on layer 1
        // (its fund) or layer 2 (itself).
        ToExportText(col + QStringLiteral(" in (select s.l_asset_id from tasset s, tfundinfo f where "
                                          "f.l_fund_id = s.l_fund_id and f.l_company_no = %1 and exists (select 1 "
                                          "from topfundright r where r.l_operator_no = %2%3 and ((r.c_layer = '1' and "
                                          "r.l_fund_id = s.l_fund_id) or (r.c_layer = '2' and r.l_asset_id = "
                                          "s.l_asset_id))))")
                               .arg(no)
                               .arg(op)
                               .arg(held),
                     condition, size);
        return;
    }
    if (FromExportText(kind1) == QLatin1String("3")) {
        // A combination column: the combinations the operator holds every right of kind2 on
        // ("12": both; a right on the fund or unit covers them), read where the rows are.
        const QString right = FromExportText(kind2).isEmpty() ? QStringLiteral("1") : FromExportText(kind2);
        // The operator is needed in this branch as well; without a login the condition is "1=0",
        // not one for operator 0.
        bool opOk = false;
        const int op = LoginOperatorNo().toInt(&opOk);
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
        if (!opOk || !digits.match(right).hasMatch()) {
            ToExportText(QStringLiteral("1=0"), condition, size);
            return;
        }
        QString held;
        for (const QChar d : right)
            held += QStringLiteral(" and instr(r.vc_rights, '") + d + QStringLiteral("') > 0");
        // Layers 1, 2 and 3 are all tried, the SQL counterpart of FundRights::Combi. This
        // condition names the operator and not the company, though the company had to be readable
        // to get this far.
        ToExportText(
            col + QStringLiteral(" in (select c.l_combi_id from tcombi c where exists (select 1 from topfundright r "
                                 "where r.l_operator_no = %1%2 and "
                                 "((r.c_layer = '1' and r.l_fund_id = c.l_fund_id) or (r.c_layer = '2' and "
                                 "r.l_asset_id = c.l_asset_id) or (r.c_layer = '3' and r.l_combi_id = c.l_combi_id))))")
                      .arg(op)
                      .arg(held),
            condition, size);
        return;
    }
    // Any other kind1 is taken as a fund column and limited by company alone; kind2 plays no part
    // here.
    ToExportText(col + QStringLiteral(" in (select l_fund_id from tfundinfo where l_company_no = %1)").arg(no), condition,
                 size);
}

namespace {

// The column's index, added (empty in every row) when the table lacks it.
int EnsureCol(Table& t, const char* name)
{
    // Meant for the private copy inside Store::Change. A published table must not be passed, since
    // it is read without a lock.
    int c = t.Col(name);
    if (c >= 0)
        return c;
    // The new column goes behind the existing ones: with 30 columns it gets index 30 and each row
    // grows to 31 cells. Existing indexes stay as they are.
    c = int(t.cols.size());
    t.cols.insert(QString::fromLatin1(name), c);
    for (auto& row : t.rows)
        row.resize(size_t(c) + 1, QByteArray(""));
    return c;
}

// Writes the cells into each cached row of this code and market and tells whether there was one.
// If not, Change drops the copy, along with any column added to it. The values live in the cache
// only: the next reload of tstockinfo brings back what the back office holds.
bool SetStockCells(const QString& reportCode, const QString& market,
                   std::initializer_list<std::pair<const char*, QByteArray>> cells)
{
    return Store::Instance().Change(kStockInfo, [&](Table& t) {
        const int code = t.Col("vc_report_code"), mkt = t.Col("c_market_no");
        // The columns are added before the rows are walked, because adding one resizes each row.
        // The indexes are kept in the order of cells, which is how i pairs them up below.
        std::vector<int> cols;
        for (const auto& cell : cells)
            cols.push_back(EnsureCol(t, cell.first));
        bool hit = false;
        for (auto& row : t.rows)
            if (code >= 0 && mkt >= 0 && GbkDecode(row[size_t(code)]) == reportCode &&
                GbkDecode(row[size_t(mkt)]) == market) {
                size_t i = 0;
                for (const auto& cell : cells)
                    row[size_t(cols[i++])] = cell.second;
                hit = true;
            }
        return hit;
    });
}

template <typename Fn>
auto Guarded(Fn fn)
{
    // The counterpart of HandGuarded for exports that return a value; fn's result is passed on and
    // only KwError is turned into the standard error.
    try {
        return fn();
    } catch (const KwError& e) {
        throw std::runtime_error(e.message().toStdString());
    }
}

}  // namespace

// 1 when a cached security (report code, market) took the flag, 0 when none is cached.
TARN_EXPORT int SetStockStopFlag(const char16_t* reportCode, const char16_t* market, const char16_t* flag)
{
    return Guarded([&] {
        return int(SetStockCells(FromExportText(reportCode), FromExportText(market),
                                 {{"c_stop_flag", GbkEncode(FromExportText(flag))}}));
    });
}

// Both limits go into one change, so a reader never sees the new upper limit with the old lower
// one. Fifteen significant digits keep a price such as 12345.67 whole, where the default of six
// would give 12345.7. Returns 1 or 0 like SetStockStopFlag.
TARN_EXPORT int SetStockPriceLimits(const char16_t* reportCode, const char16_t* market, double upper, double lower)
{
    return Guarded([&] {
        return int(SetStockCells(FromExportText(reportCode), FromExportText(market),
                                 {{"en_uplimited_price", QByteArray::number(upper, 'g', 15)},
                                  {"en_downlimited_price", QByteArray::number(lower, 'g', 15)}}));
    });
}

// The login operator's asset units it holds Right on ("1" query when empty): Kind "2" one
// number a line, "1" the numbers joined by ",". The text's full length is answered; the
// buffer holds as much as fits.
TARN_EXPORT int GetOperatorAssetList(const char16_t* kind, const char16_t* right, char16_t* out, int size)
{
    return Guarded([&] {
        const FundRights rights = FundRights::Of(FromExportText(right));
        const Table& t = Tab(kAsset);
        const int fund = t.Col("l_fund_id"), asset = t.Col("l_asset_id");
        QStringList ids;
        // Units held directly and units covered by a right on their fund are both listed, in the
        // table's order by unit number.
        for (size_t r = 0; r < t.Count(); ++r)
            if (rights.Asset(t.Int(r, fund), t.Int(r, asset)))
                ids << QString::number(t.Int(r, asset));
        // Any kind other than "2" gives the comma form.
        const QString text = ids.join(FromExportText(kind) == u"2" ? QStringLiteral("\n") : QStringLiteral(","));
        ToExportText(text, out, size);
        // Counts the characters of the whole text, so a caller can compare it with its size to see
        // whether the buffer held everything.
        return int(text.size());
    });
}

// The account's direct-market-access mode (vc_dma_mode), empty for a fund not cached. The
// text's full length is answered; the buffer holds as much as fits.
TARN_EXPORT int GetFundDmaMode(int fundId, char16_t* out, int size)
{
    return Guarded([&] {
        const Table& t = Tab(kFundInfo);
        const int fund = t.Col("l_fund_id"), dma = t.Col("vc_dma_mode");
        // Remains empty for an unknown fund and for a table without the column; both are answered
        // with length 0.
        QString text;
        for (size_t r = 0; r < t.Count(); ++r)
            if (t.Int(r, fund) == fundId) {
                text = t.Str(r, dma).trimmed();
                break;
            }
        ToExportText(text, out, size);
        return int(text.size());
    });
}

// A deal heard from the back office joins the cached real-deal list (replacing its serial).
TARN_EXPORT void AddRealdeal(const RRealdeal* deal)
{
    // A null deal is ignored without touching the cache or starting a load.
    if (!deal)
        return;
    Guarded([&] {
        Store::Instance().Change(kRealDeal, [&](Table& t) {
            // The table may lack some of these columns, so each one is ensured before a cell is
            // written. All of them must exist before a new row is made below, as its width is
            // taken from the column count.
            const int no = EnsureCol(t, "l_deal_no"), code = EnsureCol(t, "vc_inter_code"),
                      dir = EnsureCol(t, "c_entrust_direction"), amount = EnsureCol(t, "en_deal_amount"),
                      price = EnsureCol(t, "en_deal_price"), time = EnsureCol(t, "l_deal_time");
            // A key or list column that was missing until now had index -1 and would go on reading
            // as empty, so both sets are looked up again.
            t.keyCols = t.Cols(kRealDeal.key);
            t.listCols = t.Cols(kRealDeal.list);
            const QByteArray serial = QByteArray::number(deal->SerialNo);
            // Points at the row with the same serial, if there is one; that row is then
            // overwritten in place, so a deal sent twice is listed once.
            std::vector<QByteArray>* row = nullptr;
            for (auto& r : t.rows)
                if (r[size_t(no)] == serial)
                    row = &r;
            if (!row) {
                // A new row goes to the end, whatever its number; the order by l_deal_no returns
                // with the next reload. Columns the deal does not carry stay empty.
                t.rows.emplace_back(t.cols.size(), QByteArray(""));
                row = &t.rows.back();
            }
            (*row)[size_t(no)] = serial;
            (*row)[size_t(code)] = deal->InterCode ? QByteArray(deal->InterCode) : QByteArray("");
            (*row)[size_t(dir)] = deal->Direction ? QByteArray(deal->Direction) : QByteArray("");
            (*row)[size_t(amount)] = QByteArray::number(deal->DealAmount);
            (*row)[size_t(price)] = QByteArray::number(deal->DealPrice, 'g', 15);
            // Pushed deals come in hhmm; the loaded rows keep the back office's hhmmss.
            (*row)[size_t(time)] = QByteArray::number(deal->BusinessTime * 100);
            // Always true, so each pushed deal publishes a new copy and the indexes over this
            // table are rebuilt at their next use.
            return true;
        });
        return 0;
    });
}

namespace {
// Shared between the loading thread and the threads that ask for the position, hence atomic.
std::atomic<bool> gInitRunning{false}, gInitFailed{false};
}  // namespace

// Loads every table on a thread of its own (one at a time); GetMemInitPosition follows it to
// GetMemInitCnt. Detached, so a process ending meanwhile is not held.
TARN_EXPORT void InitAllMemoryDataByThread()
{
    // exchange tests and sets in one step, so of two callers at the same time only one starts a
    // thread. A call during a running load has no effect; one after it has ended loads again.
    if (gInitRunning.exchange(true))
        return;
    gInitFailed = false;
    std::thread([] {
        // A process joined one context per thread gives this thread none: it joins for itself
        // (a single-context process refuses that and the thread shares the one context).
        QString joinError;
        // Remembers whether this thread made its own connection, since only then may it end one
        // below.
        bool joined = false;
        try {
            joined = TuxedoInitFromEnv(joinError) == 0;
        } catch (...) {
            // Not joined: the store loads what it can without the link.
        }
        // Nothing may leave the thread function: an exception that did would end the process
        // through std::terminate. The failure is kept in the flag, and the tables already
        // published stay usable.
        try {
            Store::Instance().LoadAll();
        } catch (...) {
            gInitFailed = true;
        }
        // Ended only if joined here. A thread that shares the process's context must leave it
        // alone, as ending it would cut off the others.
        if (joined)
            if (auto term = TuxedoClient().Entry<int (*)()>(slot_tpterm))
                term();
        // Cleared last, so a new load cannot start while this one is still leaving its connection.
        gInitRunning = false;
    }).detach();
}
TARN_EXPORT int GetMemInitCnt()
{
    // The load is complete when GetMemInitPosition reaches this number. It follows kTables, so a
    // table added there is counted without a change here.
    return int(std::size(kTables));
}
// The tables loaded so far; -1 once the load failed.
TARN_EXPORT int GetMemInitPosition()
{
    return gInitFailed ? -1 : Store::Instance().Position();
}
TARN_EXPORT void FreeAllMemoryData()
{
    // Sets the position back to 0 as well, since that is part of the store's reset. Pointers
    // handed out before remain readable.
    Store::Instance().FreeAll();
}
// Without a class name every table; with one ("TStockInfo") the table it names.
TARN_EXPORT void RefreshAllMemStore(const char16_t* className)
{
    const QString name = FromExportText(className).trimmed();
    Guarded([&] {
        if (name.isEmpty()) {
            // Runs in the calling thread and returns when all tables are loaded, unlike
            // InitAllMemoryDataByThread.
            Store::Instance().LoadAll();
            // Reached only when the full load did not raise. It ends the -1 an earlier failed
            // start left in GetMemInitPosition; refreshing a single table does not.
            gInitFailed = false;
        } else {
            Store::Instance().Refresh(name);
        }
        return 0;
    });
}

// Takes a list of names and returns after the last one is loaded. An empty list reloads nothing,
// where RefreshAllMemStore would reload all tables.
TARN_EXPORT void RefreshMemStore(const char16_t* tables)
{
    try {
        Store::Instance().Refresh(FromExportText(tables));
    } catch (const KwError& e) {
        throw std::runtime_error(e.message().toStdString());
    }
}

// The host's server time; the export itself sits in memstoreclock.cpp, apart from the
// framework's wrapper of the same name.
long long MemStoreHostNowMs()
{
    // Any failure to get the server's time falls back to this machine's clock, so a caller always
    // gets a time and cannot tell which of the two it is. Both are milliseconds since the epoch
    // and so do not depend on a time zone.
    try {
        return GetSystemDateTime().toMSecsSinceEpoch();
    } catch (...) {
        return QDateTime::currentMSecsSinceEpoch();
    }
}
