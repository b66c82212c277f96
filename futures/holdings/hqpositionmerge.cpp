/*
 * Keeps the position rows (pos_) and the position columns of the quote rows (grid_) in step with
 * pushed entrusts and deals until the next load. Each merge first drops items it must not count,
 * then finds the side's row in pos_, changes its figures and copies them to the contract's row in
 * grid_. The two data sets' cursors are shared state: the Locate methods move them, and edits go
 * to wherever they stand. AfterOpen has to follow each load, because its marks decide which pushed
 * serials are new.
 */
#include "futures/holdings/hqpositionmerge.h"

#include "framework/data/query/kwdataset.h"
#include "futures/holdings/holdingmerge.h"
#include "orders/services/entrust/entrustsupport.h"

namespace futures {

namespace {

QString Number(double v)
{
    // 'g' drops trailing zeros, so 5.0 reads "5". TfrmHQQuery::WriteSide formats with the same 15
    // digits, which keeps a merged text equal to a loaded one.
    return QString::number(v, 'g', 15);
}

}  // namespace

QString TQuotePositionMerge::SideOf(const QString& Direction)
{
    // V opens and W closes side "1"; X opens and Y closes side "2". Any direction outside "V,W"
    // also gives "2", so the side alone does not prove that a direction is known.
    return THoldingMerge::InSet(Direction, "V,W") ? QStringLiteral("1") : QStringLiteral("2");
}

void TQuotePositionMerge::AfterOpen()
{
    // Without rows there is nothing to read the marks from, and the earlier ones stay. With an
    // EntrustMark of 120, a pushed entrust 120 is skipped and 121 is counted.
    if (!pos_.Active() || pos_.IsEmpty())
        return;
    EntrustMark = int(pos_.FieldByName(QStringLiteral("l_max_entrust_serial_no")).AsFloat());
    DealMark = int(pos_.FieldByName(QStringLiteral("l_max_realdeal_serial_no")).AsFloat());
}

QString TQuotePositionMerge::PositionText(TKwDataSet& P)
{
    // Five lots, two of them from today, one pending open and no pending close give "5\2\1\0".
    const auto f = [&](const char* n) { return Number(P.FieldByName(QLatin1String(n)).AsFloat()); };
    return f("l_current_amount") + u'\\' + f("l_today_amount") + u'\\' + f("l_prebuy_amount") + u'\\' +
           f("l_presale_amount");
}

bool TQuotePositionMerge::LocatePosition(const QString& InterCode, const QString& Side)
{
    // The cursor is the real result: it stays on the match for the caller to edit, and stands at
    // the end when nothing matches.
    for (pos_.First(); !pos_.Eof(); pos_.Next())
        if (pos_.FieldByName(QStringLiteral("vc_inter_code")).AsString() == InterCode &&
            pos_.FieldByName(QStringLiteral("c_position_flag")).AsString() == Side)
            return true;
    return false;
}

bool TQuotePositionMerge::LocateGrid(const QString& InterCode)
{
    for (grid_.First(); !grid_.Eof(); grid_.Next())
        if (grid_.FieldByName(QStringLiteral("vc_inter_code")).AsString() == InterCode)
            return true;
    return false;
}

void TQuotePositionMerge::WriteSideText(const QString& InterCode, const QString& Side)
{
    // Both cursors must be on their rows before the edit; if either row is missing, nothing is
    // written.
    if (!LocatePosition(InterCode, Side) || !LocateGrid(InterCode))
        return;
    grid_.Edit();
    grid_.FieldByName(Side == u"1" ? QStringLiteral("vc_long_position") : QStringLiteral("vc_short_position"))
        .SetValue(PositionText(pos_));
    grid_.Post();
}

int TQuotePositionMerge::EntrustAdd(const pushes::TPUSH_FUTUREENTADD& Item)
{
    // A serial up to EntrustMark is already in the loaded pending lots, so counting it again would
    // double them.
    if (!pos_.Active() || !grid_.Active() || Item.l_entrust_amount == 0 || Item.l_entrust_serial_no <= EntrustMark)
        return 2;
    // The push carries only the report code and market, while the rows are keyed by the internal
    // code.
    const QString code = look_.InterCodeOf ? look_.InterCodeOf(Item.vc_report_code, Item.c_market_no) : QString();
    if (code.isEmpty())
        return 2;
    const QString side = SideOf(Item.c_entrust_direction);
    const bool opening = THoldingMerge::InSet(Item.c_entrust_direction, "V,X");
    const bool closing = THoldingMerge::InSet(Item.c_entrust_direction, "W,Y");
    const double n = Item.l_entrust_amount;
    // The second name also stands for directions that neither open nor close, which is why raise
    // runs only once the direction is known to be one of the two. raise edits the row under pos_'s
    // cursor, so a successful locate or the append comes first.
    const char* pending = opening ? "l_prebuy_amount" : "l_presale_amount";
    const auto raise = [&] {
        pos_.Edit();
        pos_.FieldByName(QLatin1String(pending)).SetValue(pos_.FieldByName(QLatin1String(pending)).AsFloat() + n);
        pos_.Post();
    };
    const bool inGrid = LocateGrid(code);
    if (inGrid && !opening && !closing)
        return 1;
    if (inGrid && LocatePosition(code, side)) {
        raise();
    } else {
        // a position row the load did not bring
        if (!LocatePosition(code, side)) {
            // The row is added even if the contract is not listed, so its pending lots are there
            // when it is listed later. The figures start at 0 for raise to add to.
            pos_.Append();
            pos_.FieldByName(QStringLiteral("c_position_flag")).SetValue(side);
            pos_.FieldByName(QStringLiteral("vc_inter_code")).SetValue(code);
            for (const char* f : {"l_current_amount", "l_today_amount", "l_prebuy_amount", "l_presale_amount"})
                pos_.FieldByName(QLatin1String(f)).SetValue(0);
            pos_.Post();
        }
        if (opening || closing)
            raise();
        if (!LocateGrid(code)) {
            // A contract outside the quote rows is brought in only when held contracts are to be
            // shown; otherwise the position row alone keeps the change.
            if (!ShowHoldingStock || !look_.AddContract)
                return 1;
            look_.AddContract(code);
        }
    }
    WriteSideText(code, side);
    return 1;
}

int TQuotePositionMerge::Release(const QString& InterCode, const QString& Direction, double N, bool Whole)
{
    // Wastes and withdrawals share this path. Pending 5 less 2 leaves 3; pending 1 less 3 gives
    // -2, which is stored as 0 and sets ReloadWanted.
    if (!LocateGrid(InterCode))
        return 2;
    const QString side = SideOf(Direction);
    const char* pending = THoldingMerge::InSet(Direction, "V,X")   ? "l_prebuy_amount"
                          : THoldingMerge::InSet(Direction, "W,Y") ? "l_presale_amount"
                                                                   : nullptr;
    if (!pending || !LocatePosition(InterCode, side))
        return 1;
    const double left = pos_.FieldByName(QLatin1String(pending)).AsFloat() - N;
    if (left < 0)
        ReloadWanted = true;
    pos_.Edit();
    // Whole cuts a fraction off what is left, so 2.5 becomes 2 for a withdrawal and stays 2.5 for
    // a waste.
    pos_.FieldByName(QLatin1String(pending)).SetValue(left > 0 ? (Whole ? double(qint64(left)) : left) : 0.0);
    pos_.Post();
    WriteSideText(InterCode, side);
    return 1;
}

int TQuotePositionMerge::EntrustWaste(const pushes::TPUSH_FUTUREWASTE& Item)
{
    if (!pos_.Active() || !grid_.Active() || Item.l_entrust_amount == 0 || Item.c_cancel_flag == u"1")
        return 2;
    return Release(Item.vc_inter_code, Item.c_entrust_direction, Item.l_entrust_amount, false);
}

int TQuotePositionMerge::WithdrawSuc(const pushes::TPUSH_FUTUREWITHDRAW& Item)
{
    if (!pos_.Active() || Item.l_cancel_amount == 0)
        return 2;
    return Release(Item.vc_inter_code, Item.c_entrust_direction, Item.l_cancel_amount, true);
}

int TQuotePositionMerge::RealDeal(const pushes::TPUSH_REALDEAL& Item)
{
    // Deals up to DealMark are already part of the loaded figures.
    if (!pos_.Active() || Item.l_deal_amount == 0 || Item.l_realdeal_serial_no <= DealMark)
        return 2;
    const QString code = Item.vc_inter_code;
    const double d = Item.l_deal_amount, p = Item.en_deal_price, q = Item.en_current_cost;
    const QString side = SideOf(Item.c_entrust_direction);
    const bool opening = THoldingMerge::InSet(Item.c_entrust_direction, "V,X");
    const auto num = [&](const char* f) { return pos_.FieldByName(QLatin1String(f)).AsFloat(); };
    const auto set = [&](const char* f, double v) { pos_.FieldByName(QLatin1String(f)).SetValue(v); };
    bool toAdd = false, toUpdate = false;
    if (LocatePosition(code, side)) {
        pos_.Edit();
        // An opening deal turns pending lots into held ones: 5 held and 3 pending become 7 and 1
        // after a deal of 2.
        if (opening) {
            set("l_current_amount", num("l_current_amount") + d);
            set("l_prebuy_amount", num("l_prebuy_amount") - d);
            set("en_current_cost", num("en_current_cost") + q);
            set("l_today_amount", num("l_today_amount") + d);
            set("l_today_open_amount", num("l_today_open_amount") + d);
            set("en_today_open_value", num("en_today_open_value") + d * p);
        } else {
            for (const char* f : {"l_presale_amount", "l_current_amount"}) {
                const double v = num(f) - d;
                if (v < 0)
                    ReloadWanted = true;
                set(f, v < 0 ? 0 : v);
            }
            double today = num("l_today_amount"), yesterday = num("l_lastday_left_amount");
            const QString market = look_.MarketOf ? look_.MarketOf(code) : QString();
            // Outside market "3" a close uses up yesterday's lots and takes the rest from today's:
            // with yesterday 3 and today 4, a close of 5 leaves 0 and 2.
            if (market != u"3") {
                if (yesterday == 0) {
                    today -= d;
                } else {
                    yesterday -= d;
                    if (yesterday < 0) {
                        today += yesterday;
                        yesterday = 0;
                    }
                }
                if (today < 0)
                    today = 0;
            } else if (Item.c_close_type == u"5") {
                // On market "3" the close type picks the lots: "5" takes today's only, "4"
                // yesterday's only, and a type not named in these branches changes neither.
                today -= d;
            } else if (Item.c_close_type == u"2") {
                // a forced close takes yesterday's lots first; without them, today's, as elsewhere
                if (yesterday > 0) {
                    yesterday -= d;
                    if (yesterday < 0) {
                        today += yesterday;
                        yesterday = 0;
                    }
                } else {
                    today -= d;
                }
                if (today < 0)
                    today = 0;
            } else if (Item.c_close_type == u"4") {
                yesterday -= d;
                if (yesterday < 0)
                    yesterday = 0;
            }
            set("l_today_amount", today);
            set("l_lastday_left_amount", yesterday);
            set("en_current_cost", num("l_current_amount") != 0 ? num("en_current_cost") - q : 0.0);
        }
        pos_.Post();
        toUpdate = true;
        toAdd = !LocateGrid(code) && ShowHoldingStock;
    } else if (opening) {
        // Only an opening deal may create a row; a close without one changes nothing and the
        // result stays 0.
        pos_.Append();
        pos_.FieldByName(QStringLiteral("c_position_flag")).SetValue(side);
        pos_.FieldByName(QStringLiteral("vc_inter_code")).SetValue(code);
        set("l_current_amount", d);
        set("en_current_cost", q);
        set("l_today_amount", d);
        set("l_lastday_left_amount", 0);
        set("l_prebuy_amount", 0);
        set("l_presale_amount", 0);
        set("l_today_open_amount", d);
        set("en_today_open_value", d * p);
        pos_.Post();
        toUpdate = true;
        toAdd = !LocateGrid(code) && ShowHoldingStock;
    }
    int result = 0;
    if (toAdd && look_.AddContract) {
        look_.AddContract(code);
        result = 1;
    }
    // Both rows are located again because the grid search and AddContract may have moved the
    // cursors.
    if (toUpdate && LocatePosition(code, side) && LocateGrid(code)) {
        const bool isLong = pos_.FieldByName(QStringLiteral("c_position_flag")).AsString() == u"1";
        grid_.Edit();
        const auto g = [&](const char* f, const QVariant& v) { grid_.FieldByName(QLatin1String(f)).SetValue(v); };
        g(isLong ? "vc_long_position" : "vc_short_position", PositionText(pos_));
        g(isLong ? "l_long_amount" : "l_short_amount", num("l_current_amount"));
        g(isLong ? "l_long_today_amount" : "l_short_today_amount", num("l_today_amount"));
        g(isLong ? "en_long_cost" : "en_short_cost", num("en_current_cost"));
        grid_.Post();
        // Runs after the post, since it reads the amounts just written and does its own edit and
        // post.
        Recompute(grid_);
        result = 1;
    }
    return result;
}

void TQuotePositionMerge::Recompute(TKwDataSet& G)
{
    const auto f = [&](const char* n) { return G.FieldByName(QLatin1String(n)).AsFloat(); };
    const double m = f("l_multiple"), last = f("en_last_price"), pre = f("en_pre_price");
    const double longs = f("l_long_amount"), shorts = f("l_short_amount");
    const double longCost = f("en_long_cost"), shortCost = f("en_short_cost");
    const double longToday = f("l_long_today_amount"), shortToday = f("l_short_today_amount");
    // Yesterday's lots are taken out at the previous settlement. With 3 long lots, 1 of today,
    // multiple 10, en_pre_price 3500 and cost 105300, today's part is 105300 - 3500 * 2 * 10 =
    // 35300, an average of 3530.
    const double todayLongCost = longCost - pre * (longs - longToday) * m;
    const double todayShortCost = shortCost - pre * (shorts - shortToday) * m;
    // A side without lots counts as 0, so a leftover cost never shows up as profit or loss.
    const double longProfit = longs != 0 ? longs * last * m - longCost : 0;
    const double shortProfit = shorts != 0 ? shortCost - shorts * last * m : 0;
    G.Edit();
    G.FieldByName(QStringLiteral("en_avg_price"))
        .SetValue(orders::DivideOrDefault(0, (longs + shorts) * m, longCost + shortCost));
    G.FieldByName(QStringLiteral("en_today_avg_price"))
        .SetValue(orders::DivideOrDefault(0, (longToday + shortToday) * m, todayLongCost + todayShortCost));
    G.FieldByName(QStringLiteral("en_profit")).SetValue(longProfit + shortProfit);
    G.Post();
}

}  // namespace futures
