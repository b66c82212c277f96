/*
 * Builds the pre-entrust query condition from the filter choices and turns pre-entrust rows into
 * the texts a list shows. PreEntrustFieldText picks the text by field name and hands the trigger
 * column to TriggerConditionText; both get dictionary captions through a callback, so they hold no
 * lookup of their own. Batches (entrust type "2") are treated apart: TBatchStatusCounts tallies
 * the orders, MergedBatchStatus reduces the tally to one status, and several columns show a fixed
 * text instead of a value. The last functions handle comma-separated serial lists.
 */
#include "futures/preentrust/preentrusttexts.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/ui/controls/datagrid.h"
#include "futures/services/futureorderservices.h"
#include "futures/services/futurepublic.h"

#include <cmath>

namespace futures {

namespace {

const QChar kSoh(0x01);

QString Grouped2(double V)
{
    return FormatFloatMask(V, u"#,##0.00");
}

QString Whole(double V)
{
    // Truncated before formatting so the mask cannot round up: 7.9 shows as 7.
    return FormatFloatMask(std::trunc(V), u"#,##0");
}

}  // namespace

QString PreEntrustStatusItem(const TPreEntrustStatusBoxes& b)
{
    // No ticked box means no restriction among "1" to "5", not an empty result.
    if (!b.Untriggered && !b.Paused && !b.Triggered && !b.Deleted && !b.Completed)
        return QStringLiteral(" c_status in ('1','2','3','4','5')");
    // The '#' entry lets each box append its own leading comma without knowing whether it is
    // first; Paused alone gives ('#' ,'4').
    QString s = QStringLiteral("  c_status  in ('#' ");
    if (b.Untriggered)
        s += QStringLiteral(",'1'");
    if (b.Paused)
        s += QStringLiteral(",'4'");
    if (b.Triggered)
        s += QStringLiteral(",'2'");
    if (b.Deleted)
        s += QStringLiteral(",'5'");
    if (b.Completed)
        s += QStringLiteral(",'3'");
    return s + QStringLiteral(") ");
}

QString PreEntrustCondition(const TPreEntrustStatusBoxes& Boxes, const QString& OperatorNo,
                            const TPreEntrustSearchItems* Dialog)
{
    // Parts are joined by the 0x01 character: the table pair, the status item, then the operator.
    // Their order is fixed, and the dialog's items can only follow them.
    QString c = QStringLiteral("tfuturepreentrusts=tfuturepreentrusts") + kSoh + PreEntrustStatusItem(Boxes) + kSoh +
                QStringLiteral("l_operator_no =") + OperatorNo;
    if (!Dialog)
        return c;
    // A condition with dialog items also starts with the separator, even if all the items turn out
    // empty.
    c.prepend(kSoh);
    const auto add = [&c](const QString& value, const char* head, const char* tail) {
        // An empty value adds neither text nor separator, so an unused dialog field does not
        // narrow the query. Heads and tails carry the outer quotes and brackets.
        if (!value.isEmpty())
            c += kSoh + QLatin1String(head) + QuotedKeys(value) + QLatin1String(tail);
    };
    add(Dialog->Contract, "vc_inter_code ='", "'");
    add(Dialog->Accounts, "l_fund_id  in ('", "') ");
    add(Dialog->Assets, "l_asset_id  in ('", "') ");
    add(Dialog->Directions, " c_entrust_direction  in ('", "') ");
    add(Dialog->Statuses, " C_STATUS  in ('", "') ");
    add(Dialog->Markets, "c_market_no  in ('", "') ");
    add(Dialog->Types, "c_entrust_type in ('", "') ");
    return c;
}

void TBatchStatusCounts::Add(const QString& Status)
{
    // Counted for every status, so an order with a status outside "1" to "5" keeps the batch from
    // looking unanimous in MergedBatchStatus.
    ++Orders;
    if (Status == u"1")
        ++Untriggered;
    else if (Status == u"2")
        ++Triggered;
    else if (Status == u"3")
        ++Completed;
    else if (Status == u"4")
        ++Paused;
    else if (Status == u"5")
        ++Deleted;
}

// Later tests overwrite earlier ones, so their order is the priority: deleted beats paused, which
// beats the mixed and unanimous cases. One untriggered, one triggered and one completed order
// first give "6", then "1". A mix no test covers, such as untriggered with completed, keeps
// Current; with no orders at all the first test holds (0 == 0) and gives "1".
QString MergedBatchStatus(const TBatchStatusCounts& c, const QString& Current)
{
    QString s = Current;
    if (c.Untriggered == c.Orders)
        s = QStringLiteral("1");
    else if (c.Triggered == c.Orders)
        s = QStringLiteral("2");
    else if (c.Completed == c.Orders)
        s = QStringLiteral("3");
    if (c.Triggered > 0 && c.Completed > 0)
        s = QStringLiteral("6");
    if (c.Triggered > 0 && c.Untriggered > 0)
        s = QStringLiteral("1");
    if (c.Paused > 0)
        s = QStringLiteral("4");
    if (c.Deleted > 0)
        s = QStringLiteral("5");
    return s;
}

QString BatchSummaryText(double BeginPrice, double StepPrice, int BeginAmount, int StepAmount, int Count)
{
    return QStringLiteral("起始价/增幅：") + Grouped2(BeginPrice) + QLatin1Char('/') + Grouped2(StepPrice) +
           QStringLiteral("  起始量/增幅：") + QString::number(BeginAmount) + QLatin1Char('/') +
           QString::number(StepAmount) + QStringLiteral("  共：") + QString::number(Count) + QStringLiteral("笔");
}

QString CacheCaption(int Dictionary, const QString& Code)
{
    return DictionaryName(Dictionary, Code);
}

QString PreEntrustTimeText(int Time)
{
    // Time is a number in HHMMSS form whose leading zero is lost, hence the padding: 93005 splits
    // into 9, 30 and 5 and shows 09:30:05. Zero shows 00:00:00.
    return QStringLiteral("%1:%2:%3")
        .arg(Time / 10000, 2, 10, QLatin1Char('0'))
        .arg(Time / 100 % 100, 2, 10, QLatin1Char('0'))
        .arg(Time % 100, 2, 10, QLatin1Char('0'));
}

namespace {

QString PriceCondition(const TPreEntrustTextRow& r, double Tick, const TCaptionLookup& Caption)
{
    // An empty mode shows N/A; any value other than "1" reads as less-or-equal.
    QString mode = r.TriggerMode.isEmpty() ? QStringLiteral("N/A")
                   : r.TriggerMode == u"1" ? QStringLiteral("大于等于")
                                           : QStringLiteral("小于等于");
    return Caption(60120, r.TriggerType) + QStringLiteral("连续") + QString::number(r.TriggerNum) + QStringLiteral("次") +
           mode + FormatGroupedPriceByTick(r.TriggerValue, Tick);
}

}  // namespace

QString TriggerConditionText(const TPreEntrustTextRow& r, double Tick, const TCaptionLookup& Caption)
{
    // The same fields mean different things by entrust type: TriggerValue is a price for "1", "3"
    // and "4" but an interval for "2", and BeginTime is the trigger moment or the start of a time
    // range.
    const QString& t = r.EntrustType;
    if (t == u"1") {
        if (r.TriggerType == u"1")
            return QStringLiteral("触发时间：") + PreEntrustTimeText(r.BeginTime);
        QString p = PriceCondition(r, Tick, Caption);
        // One non-zero end is enough to show the range, so a range starting at midnight still
        // appears.
        if (r.BeginTime != 0 || r.EndTime != 0)
            p += QStringLiteral("  时间区间：") + PreEntrustTimeText(r.BeginTime) + QLatin1Char('-') +
                 PreEntrustTimeText(r.EndTime);
        return p;
    }
    // Up to 15 significant digits without trailing zeros, so an interval of 2.5 shows as 2.5
    // rather than padded decimals.
    if (t == u"2")
        return QStringLiteral("触发间隔：") + QString::number(r.TriggerValue, 'g', 15) + QStringLiteral("  ") + r.BatchInfo;
    if (t == u"3" || t == u"4") {
        QString p = PriceCondition(r, Tick, Caption) + QStringLiteral("  偏移价格：") +
                    FormatGroupedPriceByTick(r.OffsetPrice, Tick);
        // The floating stop belongs to type "4" and is left out when zero or negative.
        if (t == u"4" && r.FloatValue > 0)
            p += QStringLiteral("  浮动止损：") + FormatGroupedPriceByTick(r.FloatValue, Tick);
        return p;
    }
    if (t == u"5")
        return QStringLiteral("手工触发");
    return t.isEmpty() ? QString() : QStringLiteral("不识别的类型");
}

QString PreEntrustFieldText(const QString& f, const TPreEntrustTextRow& r, double Tick, const TCaptionLookup& Caption,
                            bool Lite, bool& Handled)
{
    // Set up front and cleared only when no field matches. An empty return with Handled true
    // therefore means a blank cell, while Handled false leaves the field to the caller.
    Handled = true;
    const bool batch = r.EntrustType == u"2";
    if (IsField(f, "l_serial_no"))
        return batch ? QStringLiteral("混合") : QString::number(r.SerialNo);
    // Status "7" is worded here without asking the dictionary.
    if (IsField(f, "c_status"))
        return r.Status == u"7" ? QStringLiteral("混合") : Caption(60119, r.Status);
    if (IsField(f, "c_entrust_type"))
        return Caption(60122, r.EntrustType);
    if (IsField(f, "c_price_mode"))
        return Caption(60121, r.PriceMode);
    if (IsField(f, "c_trigger_type"))
        return Caption(60120, r.TriggerType);
    if (IsField(f, "vc_trigger_condition"))
        return TriggerConditionText(r, Tick, Caption);
    if (IsField(f, "en_entrust_price")) {
        // Mode "1" shows the price itself; the other modes show their caption, followed by the
        // offset counted in ticks. An offset within 1e-9 of zero shows the caption alone.
        if (r.PriceMode == u"1")
            return Lite ? FormatPriceByTick(r.EntrustPrice, Tick) : FormatGroupedPriceByTick(r.EntrustPrice, Tick);
        const QString caption = Caption(60121, r.PriceMode);
        if (std::trunc(r.OffsetPrice) == 0 && std::fabs(r.OffsetPrice) < 1e-9)
            return caption;
        // Tick is the divisor below, so without a positive one the cell stays blank.
        if (Tick <= 0)
            return QString();
        // A tick-sized step of a float must not fall a whole tick short.
        return caption + QString::number(qint64(std::trunc(r.OffsetPrice / Tick + 1e-9))) + QStringLiteral("价位");
    }
    if (IsField(f, "en_offset_price"))
        return r.PriceMode == u"1" || r.PriceMode == u"4" ? QStringLiteral("N/A") : Grouped2(r.OffsetPrice);
    if (IsField(f, "l_num"))
        return batch ? QStringLiteral("N/A") : Whole(r.Num);
    if (IsField(f, "c_trigger_mode")) {
        if (batch || r.TriggerMode.isEmpty() || r.EntrustType == u"5" || r.PriceMode == u"2")
            return QStringLiteral("N/A");
        return r.TriggerMode == u"1" ? QStringLiteral("大于等于") : QStringLiteral("小于等于");
    }
    if (IsField(f, "l_trigger_num"))
        return batch ? QStringLiteral("N/A") : Whole(r.TriggerNum);
    // For a batch this is the launch interval, shown whole; otherwise it is a value with two
    // decimals.
    if (IsField(f, "en_trigger_value"))
        return batch ? Whole(r.TriggerValue) : Grouped2(r.TriggerValue);
    if (IsField(f, "en_float_value"))
        return r.EntrustType == u"4" ? Grouped2(r.FloatValue) : QStringLiteral("N/A");
    if (IsField(f, "l_begin_time") || IsField(f, "l_end_time"))
        return PreEntrustTimeText(IsField(f, "l_begin_time") ? r.BeginTime : r.EndTime);
    if (IsField(f, "c_close_type")) {
        // Opening directions have no close type, whatever the row holds.
        if (r.Direction == u"V" || r.Direction == u"X" || r.CloseType.isEmpty())
            return QStringLiteral("N/A");
        // The list position is the close type's digit, so entries must not be reordered: "3" picks
        // the fourth.
        static const QStringList kClose{QStringLiteral("不区分"), QStringLiteral("平今仓"), QStringLiteral("平昨仓"),
                                        QStringLiteral("仅平今仓"), QStringLiteral("仅平昨仓")};
        bool ok = false;
        const int i = r.CloseType.toInt(&ok);
        // The length test turns away spellings that toInt accepts, such as "03"; these and digits
        // above 4 give a blank cell.
        return ok && i >= 0 && i < kClose.size() && r.CloseType.size() == 1 ? kClose[i] : QString();
    }
    // The two direction fields are split into buy/sell and open/close words only for Lite;
    // otherwise they fall through as not handled.
    if (Lite && IsField(f, "c_entrust_direction"))
        return GetFutureBuySellText(r.Direction);
    if (Lite && IsField(f, "c_entrust_direction2"))
        return GetFutureOpenCloseText(r.Direction);
    Handled = false;
    return QString();
}

bool SerialInList(qint64 Serial, const QString& List)
{
    // Zero stands for no serial, so it is never found, even in a list that contains "0".
    if (Serial == 0)
        return false;
    const QString s = QString::number(Serial);
    // Whole items are compared, not substrings: 12 is found in "7, 12" but not in "112,120".
    for (QStringView item : QStringView(List).split(u','))
        if (item.trimmed() == s)
            return true;
    return false;
}

QString WithoutZeroSerials(const QString& Serials)
{
    QString s = Serials;
    // Works on the text, so it relies on serials written without leading zeros: "12,0,35,0"
    // becomes "12,35". A zero at the very start has no comma before it and stays.
    s.remove(QStringLiteral(",0"));
    return s;
}

}  // namespace futures
