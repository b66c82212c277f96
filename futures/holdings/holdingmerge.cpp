/*
 * Folds pushed futures entrusts and deals into the loaded holdings rows, so the figures follow
 * trading between two reloads. Each merge filters its item, asks look_ for the account and
 * contract behind it, moves the cursor with Locate and edits the row found. A closing entrust
 * moves lots from available to frozen, a waste or withdrawal moves them back, and a deal changes
 * position, cost and profit or adds or deletes a row. Rows per contract are counted under
 * contractsLock_; a contract's first and last row drive Subscribe and Unsubscribe.
 */
#include "futures/holdings/holdingmerge.h"

#include "framework/data/query/kwdataset.h"

#include <QStringList>

#include <cmath>

namespace futures {

namespace {

QString Text(TKwDataSet& Rows, const char* Field)
{
    return Rows.FieldByName(QLatin1String(Field)).AsString();
}

double Number(TKwDataSet& Rows, const char* Field)
{
    return Rows.FieldByName(QLatin1String(Field)).AsFloat();
}

void Set(TKwDataSet& Rows, const char* Field, const QVariant& Value)
{
    Rows.FieldByName(QLatin1String(Field)).SetValue(Value);
}

int Sign(double v)
{
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

// A zero or NaN divisor gives 0, so a row with no lots bought today shows an average buy price of
// 0.
double Divide(double Value, double Divisor)
{
    return Divisor == 0 || std::isnan(Divisor) ? 0 : Value / Divisor;
}

}  // namespace

// Compares whole codes: "W" is in "W,Y", while an empty direction is in no set.
bool THoldingMerge::InSet(const QString& Direction, const char* Set)
{
    return !Direction.isEmpty() && QString::fromLatin1(Set).split(QLatin1Char(',')).contains(Direction);
}

// Columns and Wanted must follow the field order set up in Locate, with the unit's column at
// position 5; the unit is compared as a number.
bool THoldingMerge::RowHasKey(int Row, const int* Columns, const QString* Wanted, int AssetId)
{
    for (int k = 0; k < 5; ++k)
        if (rows_.TextAt(Row, Columns[k]) != Wanted[k])
            return false;
    return int(rows_.ValueAt(Row, Columns[5]).toDouble()) == AssetId;
}

// Leaves the cursor on the row it finds, so callers can edit at once. On false the cursor has not
// moved.
bool THoldingMerge::Locate(int AssetId, const QString& Holder, const QString& InvestType, const QString& Side,
                           const QString& InterCode, const QString& Seat)
{
    if (Holder.isEmpty() && Seat.isEmpty())
        return false;
    // The stored texts are compared without moving the cursor; it moves to the row found.
    const char* fields[] = {"vc_inter_code",   "vc_stockholder_id", "c_invest_type",
                            "c_position_flag", "vc_bind_seat",      "l_asset_id"};
    const QString wanted[] = {InterCode, Holder, InvestType, Side, Seat, QString::number(AssetId)};
    int columns[6];
    for (int k = 0; k < 6; ++k) {
        // FindField gives a field object, but TextAt and ValueAt need a column number, so the
        // column is found by comparing addresses.
        const TKwField* f = rows_.FindField(QLatin1String(fields[k]));
        if (!f)
            return false;
        columns[k] = -1;
        for (int c = 0; c < rows_.FieldCount(); ++c)
            if (&rows_.Fields(c) == f)
                columns[k] = c;
    }
    // The separator QChar(1) keeps neighbouring texts apart: "a" + "bc" and "ab" + "c" give
    // different keys.
    const auto keyOf = [](const QString* Texts, int Asset) {
        QString key;
        for (int k = 0; k < 5; ++k)
            key += Texts[k] + QChar(1);
        return key + QString::number(Asset);
    };
    const int count = rows_.RecordCount();
    if (!indexBuilt_) {
        index_.clear();
        index_.reserve(size_t(count));
        for (int r = 0; r < count; ++r) {
            QString texts[5];
            for (int k = 0; k < 5; ++k)
                texts[k] = rows_.TextAt(r, columns[k]);
            index_.emplace(keyOf(texts, int(rows_.ValueAt(r, columns[5]).toDouble())), r);  // the first row of a key
        }
        indexBuilt_ = true;
    }
    // The index may be stale, so the row number is checked against the row count and the row's own
    // key before the cursor moves.
    const auto hint = index_.find(keyOf(wanted, AssetId));
    if (hint != index_.end() && hint->second < count && RowHasKey(hint->second, columns, wanted, AssetId)) {
        rows_.SetRecNo(hint->second + 1);
        return true;
    }
    // Not where it was (the rows were reloaded or reordered), or not there at all.
    for (int r = 0; r < count; ++r) {
        if (!RowHasKey(r, columns, wanted, AssetId))
            continue;
        // The row was found by walking, so the index is out of date; the next call builds it
        // again.
        indexBuilt_ = false;
        rows_.SetRecNo(r + 1);
        return true;
    }
    return false;
}

// Freezes the lots of a new closing entrust: W closes the long row (side 1), Y the short one (side
// 2). Serials up to EntrustMark are skipped because the last reload already includes them, and
// taking them again would freeze the lots twice.
int THoldingMerge::DealSubDataFutureEntrustAdd(const orders::TDataPushItemFutureEntAdd& Item)
{
    // Opening entrusts never touch the holdings.
    if (!rows_.Active() || !InSet(Item.c_entrust_direction, "W,Y") || Item.l_entrust_amount == 0 ||
        Item.l_entrust_serial_no <= EntrustMark)
        return 2;
    const QString side = Item.c_entrust_direction == u"W" ? QStringLiteral("1") : QStringLiteral("2");
    THoldingItemInfo info;
    if (!look_.Item(Item.l_asset_id, QString(), Item.vc_report_code, Item.c_market_no, Item.c_invest_type, info))
        return 0;
    if (!Locate(Item.l_asset_id, info.StockholderId, Item.c_invest_type, side, info.InterCode, info.Seat))
        return 0;
    const int amount = Item.l_entrust_amount;
    double available = Number(rows_, "l_available_amount") - amount;
    rows_.Edit();
    // NaN fails the comparison with 0, so it is tested by itself. With 5 available and an entrust
    // of 8, available becomes 0, frozen still grows by 8 and a reload is asked for.
    if (available < 0 || std::isnan(available)) {
        available = 0;
        ReloadWanted = true;
    }
    Set(rows_, "l_available_amount", available);
    Set(rows_, "l_frozen_amount", Number(rows_, "l_frozen_amount") + amount);
    rows_.Post();
    return 0;
}

// Undoes the freeze of DealSubDataFutureEntrustAdd for the lots wasted or withdrawn. An unknown
// item or a missing row changes nothing and still answers 0.
int THoldingMerge::Release(const QString& Direction, int Amount, int AssetId, const QString& InterCode,
                           const QString& InvestType)
{
    const QString side = Direction == u"W" ? QStringLiteral("1") : QStringLiteral("2");
    THoldingItemInfo info;
    if (!look_.Item(AssetId, InterCode, QString(), QString(), InvestType, info))
        return 0;
    if (!Locate(AssetId, info.StockholderId, InvestType, side, info.InterCode, info.Seat))
        return 0;
    const int current = int(Number(rows_, "l_current_amount"));
    const int available = int(Number(rows_, "l_available_amount"));
    rows_.Edit();
    // Available may not exceed the position: with 10 held, 8 available and 3 released, it is set
    // to 10 rather than 11 and a reload is asked for.
    if (current < available + Amount) {
        Set(rows_, "l_available_amount", current);
        ReloadWanted = true;
    } else {
        Set(rows_, "l_available_amount", available + Amount);
    }
    Set(rows_, "l_frozen_amount", Number(rows_, "l_frozen_amount") - Amount);
    rows_.Post();
    return 0;
}

int THoldingMerge::DealSubDataFutureEntrustWaste(const orders::TDataPushItemFutureWaste& Item)
{
    if (!rows_.Active() || !InSet(Item.c_entrust_direction, "W,Y") || Item.l_entrust_amount == 0 ||
        Item.c_cancel_flag == u"1")
        return 2;
    return Release(Item.c_entrust_direction, Item.l_entrust_amount, Item.l_asset_id, Item.vc_inter_code, Item.c_invest_type);
}

int THoldingMerge::DealSubDataFutureWithdrawSuc(const orders::TDataPushItemFutureWithdrawSuc& Item)
{
    if (!rows_.Active() || !InSet(Item.c_entrust_direction, "W,Y") || Item.l_cancel_amount == 0)
        return 2;
    return Release(Item.c_entrust_direction, Item.l_cancel_amount, Item.l_asset_id, Item.vc_inter_code, Item.c_invest_type);
}

// Works from the fields already written to the row, so amounts, costs, side, en_ratio and
// l_multiple must be set before the call.
void THoldingMerge::Recompute(double Last, int Multiple)
{
    const double c = Number(rows_, "l_current_amount");
    const double k = Number(rows_, "en_current_cost");
    const int s = Text(rows_, "c_position_flag") == u"1" ? 1 : -1;
    Set(rows_, "en_last_price", Last);
    // Profit is market value less cost, with the sign turned for a short. For 2 lots costing 6000,
    // a last price of 11 and a multiple of 300, it is 6600 - 6000 = 600 long and -600 short.
    Set(rows_, "en_dsyk", s * Sign(c) * (Last * std::abs(c) * Multiple - k));
    Set(rows_, "en_avg_cost", Divide(k, c * Multiple));
    Set(rows_, "en_avg_buy_price", Divide(Number(rows_, "en_buy_balance"), Number(rows_, "l_buy_amount") * Multiple));
    Set(rows_, "en_deposit_occupy", Number(rows_, "en_ratio") * Number(rows_, "l_multiple") * c * Last);
}

// Copies the position and today's lots to the columns of the row's side and zeroes the other side,
// so it must follow the last change to those amounts.
void THoldingMerge::SplitBySide()
{
    const QString side = Text(rows_, "c_position_flag");
    const double current = Number(rows_, "l_current_amount"), today = Number(rows_, "l_buy_amount");
    Set(rows_, "l_total_buy", side == u"1" ? current : 0);
    Set(rows_, "l_today_buy", side == u"1" ? today : 0);
    Set(rows_, "l_total_sale", side == u"2" ? current : 0);
    Set(rows_, "l_today_sale", side == u"2" ? today : 0);
}

// V opens and W closes the long row; X opens and Y closes the short one. Deals up to DealMark are
// already in the loaded rows and are skipped.
int THoldingMerge::DealSubDataFutureRealDeal(const orders::TDataPushItemRealDeal& Item)
{
    if (!rows_.Active() || Item.l_deal_amount == 0 || Item.l_realdeal_serial_no <= DealMark)
        return 2;
    const double d = Item.l_deal_amount, p = Item.en_deal_price, q = Item.en_current_cost;
    THoldingItemInfo info;
    if (!look_.Item(Item.l_asset_id, Item.vc_inter_code, QString(), QString(), Item.c_invest_type, info))
        return 0;
    const int m = info.Multiple;
    const QString side = InSet(Item.c_entrust_direction, "V,W") ? QStringLiteral("1") : QStringLiteral("2");
    const bool opens = InSet(Item.c_entrust_direction, "V,X");
    double last = 0, bid = 0, ask = 0;
    if (look_.Quote)
        look_.Quote(info.Market, info.ReportCode, last, bid, ask);
    // Without a last price the previous close values the row, so the profit is not worked out
    // against a price of 0.
    const double price = last > 0 ? last : info.PreClose;
    if (Locate(Item.l_asset_id, info.StockholderId, Item.c_invest_type, side, info.InterCode, info.Seat)) {
        rows_.Edit();
        if (opens) {
            Set(rows_, "l_current_amount", Number(rows_, "l_current_amount") + d);
            Set(rows_, "l_available_amount", Number(rows_, "l_available_amount") + d);
            Set(rows_, "en_current_cost", Number(rows_, "en_current_cost") + q);
            Set(rows_, "l_buy_amount", Number(rows_, "l_buy_amount") + d);
            Set(rows_, "en_buy_balance", Number(rows_, "en_buy_balance") + d * p * m);
        } else {
            // Available stays as it is on a close, because the closing entrust took the lots out
            // of it; the deal uses up frozen lots. A figure that would fall below 0 stops there
            // and asks for a reload.
            for (const auto& [field, less] :
                 {std::pair{"l_current_amount", d}, {"en_current_cost", q}, {"l_frozen_amount", d}}) {
                double v = Number(rows_, field) - less;
                if (v < 0) {
                    v = 0;
                    ReloadWanted = true;
                }
                Set(rows_, field, v);
            }
        }
        Recompute(price, m);
        // A position closed to 0 loses its row. The pending edit is dropped first, since there is
        // nothing left to post.
        if (!opens && Number(rows_, "l_current_amount") == 0) {
            rows_.Cancel();
            rows_.Delete();
            indexBuilt_ = false;
            bool last = false;
            {
                std::lock_guard g(contractsLock_);
                const auto it = contracts_.find(info.InterCode);
                if (it == contracts_.end()) {
                    last = true;
                } else if (--it->second <= 0) {
                    contracts_.erase(it);
                    last = true;
                }
            }
            // Called after the lock is released: contractsLock_ is not recursive, and a callback
            // that came back to ContractRows or Contracts would block.
            if (last && look_.Unsubscribe)
                look_.Unsubscribe(info.InterCode);
            return 0;
        }
        SplitBySide();
        rows_.Post();
        return 0;
    }
    // A close without a row has nothing to reduce; an open goes on to create the row.
    if (!opens)
        return 0;
    const double ratio = look_.Ratio ? look_.Ratio(info, Item.l_asset_id, Item.c_invest_type) : 0;
    if (rows_.RecordCount() > 0)
        rows_.First();
    rows_.Insert();
    indexBuilt_ = false;
    // A row of the client's own: no position row of the back office behind it yet.
    if (rows_.FindField(QStringLiteral("l_unit_id")))
        Set(rows_, "l_unit_id", 0);
    Set(rows_, "l_fund_id", info.FundId);
    Set(rows_, "vc_fund_name", info.FundName);
    Set(rows_, "l_combi_id", info.CombiId);
    Set(rows_, "vc_combi_no", info.CombiNo);
    Set(rows_, "vc_combi_name", info.CombiName);
    Set(rows_, "vc_bind_seat", info.Seat);
    Set(rows_, "vc_inter_code", info.InterCode);
    Set(rows_, "vc_report_code", info.ReportCode);
    Set(rows_, "vc_stock_name", info.StockName);
    Set(rows_, "c_position_flag", side);
    Set(rows_, "c_invest_type", Item.c_invest_type);
    Set(rows_, "en_sale_price1", ask);
    Set(rows_, "en_buy_price1", bid);
    Set(rows_, "l_current_amount", d);
    Set(rows_, "l_available_amount", d);
    Set(rows_, "l_max_realdeal_serial_no", 0);
    Set(rows_, "en_current_cost", q);
    Set(rows_, "L_KIND_NO", info.KindNo);
    Set(rows_, "c_market_no", info.Market);
    Set(rows_, "l_multiple", m);
    Set(rows_, "l_asset_id", Item.l_asset_id);
    Set(rows_, "l_buy_amount", d);
    Set(rows_, "vc_stockholder_id", info.StockholderId);
    Set(rows_, "en_buy_balance", d * p * m);
    Set(rows_, "l_frozen_amount", 0);
    Set(rows_, "en_ratio", ratio);
    // Both calls read the fields set above, so they come after the last of them and before Post.
    Recompute(price, m);
    SplitBySide();
    rows_.Post();
    // Only the step from 0 to 1 rows subscribes; a second row of the contract, such as its other
    // side, just raises the count.
    bool first = false;
    {
        std::lock_guard g(contractsLock_);
        first = ++contracts_[info.InterCode] == 1;
    }
    if (first && look_.Subscribe)
        look_.Subscribe(info.InterCode);
    return 0;
}

// Adds the rows to the counts already held and returns the contracts that went from 0 to 1, each
// once. The cursor ends on the last row, and the index is dropped because the row numbers may have
// changed.
QStringList THoldingMerge::CountLoadedRows()
{
    indexBuilt_ = false;
    QStringList fresh;
    std::lock_guard g(contractsLock_);
    for (int r = 1; r <= rows_.RecordCount(); ++r) {
        rows_.SetRecNo(r);
        const QString code = Text(rows_, "vc_inter_code");
        if (++contracts_[code] == 1)
            fresh << code;
    }
    return fresh;
}

int THoldingMerge::ContractRows(const QString& InterCode)
{
    std::lock_guard g(contractsLock_);
    const auto it = contracts_.find(InterCode);
    return it == contracts_.end() ? 0 : it->second;
}

// Returns a copy taken under the lock, in the order of the map's keys.
QStringList THoldingMerge::Contracts()
{
    std::lock_guard g(contractsLock_);
    QStringList all;
    for (const auto& [code, count] : contracts_)
        all << code;
    return all;
}

}  // namespace futures
