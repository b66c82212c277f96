/*
 * Decides which ticked pre-entrusts an action may touch, words the confirmation, and checks before
 * a manual launch that margin and closable positions suffice. The launch check runs in two steps
 * that must see the same lines: CheckAvailability groups them and asks the two lookups once for
 * each group, then AvailabilityReasons maps the group results back to the single lines.
 * ClosableKey and the open/close tests are shared by both steps, so a change there moves both
 * together. Nothing is kept between calls; the lookups passed in are the way to live data.
 */
#include "futures/preentrust/preentrustactions.h"

#include "framework/data/common/syspublic.h"

namespace futures {

bool IsWorkingEntrustStatus(const QString& Status)
{
    // Only this test trims; PreEntrustActionVerdict compares its status exactly as given, so
    // padding there would filter the row.
    const QString s = Status.trimmed();
    return !s.isEmpty() && s != u"5" && s != u"7" && s != u"8" && s != u"9";
}

// Withdrawable matters only to activate and NoneWorking only to cancel; the other kinds ignore
// them. For example, a single in status "2" with Withdrawable 1 cannot be activated, yet it can be
// cancelled as long as NoneWorking is false.
TActionVerdict PreEntrustActionVerdict(int Kind, const QString& Status, const QString& Type, int Withdrawable,
                                       bool NoneWorking)
{
    const bool batch = Type == u"2";
    switch (Kind) {
    case paPause:
        return Status == u"1" ? TActionVerdict::Record : TActionVerdict::Filtered;
    case paActivate:
        if (Status == u"4")
            return TActionVerdict::Record;
        // A fired single comes back only when nothing it launched can still be withdrawn.
        if (Status == u"2" && !batch && Withdrawable <= 0)
            return TActionVerdict::Record;
        return TActionVerdict::Filtered;
    // Two gates: the status must be "1", "2" or "4", and a row in "2" must also be a single whose
    // NoneWorking is false. Batches in "1" or "4" still pass.
    case paCancel:
        if (Status != u"1" && Status != u"2" && Status != u"4")
            return TActionVerdict::Filtered;
        if (Status == u"2" && (batch || NoneWorking))
            return TActionVerdict::Filtered;
        return TActionVerdict::Record;
    default:
        return TActionVerdict::Filtered;
    }
}

QString SelectionLimitText(int Selected)
{
    // The limits are exclusive: 0 or less and 101 or more give a text, while 1 to 100 give an
    // empty string, which callers read as permission to go on.
    if (Selected <= 0)
        return QStringLiteral("请至少选中一条记录。");
    if (Selected > 100)
        return QStringLiteral("请选择少于100条记录。");
    return QString();
}

QString ActionConfirmHead(int Selected, int Filtered)
{
    QString text = QStringLiteral("共选中[%1]条记录").arg(Selected);
    if (Filtered > 0)
        text += QStringLiteral(",过滤不符合条件[%1]条。").arg(Filtered);
    return text;
}

QString ActionQuestion(int Kind)
{
    // A kind that is neither pause nor activate gets the cancel wording, here and in the next two
    // functions, although the verdict filters unknown kinds out.
    return Kind == paPause      ? QStringLiteral("是否要暂停？")
           : Kind == paActivate ? QStringLiteral("是否要激活？")
                                : QStringLiteral("是否要撤销？");
}

QString ActionWord(int Kind)
{
    return Kind == paPause      ? QStringLiteral("暂停预埋单")
           : Kind == paActivate ? QStringLiteral("激活预埋单")
                                : QStringLiteral("撤销预埋单");
}

QString ActionFailText(int Kind)
{
    return Kind == paPause      ? QStringLiteral("调用暂停预埋委托服务出错:")
           : Kind == paActivate ? QStringLiteral("调用激活预埋委托服务出错:")
                                : QStringLiteral("撤销预埋委托服务出错:");
}

QString ActionCode(int Kind)
{
    // Tied to the enum's numbers: renumbering a kind changes its code as well.
    return QString::number(Kind + 3);
}

// ---- manual launch ----------------------------------------------------------------------

namespace {

// A direction that neither this nor Closes accepts joins no group and ends with an empty reason.
bool Opens(const QString& Direction)
{
    return Direction == u"V" || Direction == u"X";
}

bool Closes(const QString& Direction)
{
    return Direction == u"W" || Direction == u"Y";
}

int BucketOf(const QString& Market, const QString& CloseType)
{
    // Close types are told apart in market "3" only; elsewhere the whole amount lands in bucket 0,
    // the one bucket checked there.
    if (Market != u"3")
        return 0;
    return CloseType == u"2" ? 1 : CloseType == u"3" ? 2 : CloseType == u"4" ? 3 : 0;
}

QString Lots(int v)
{
    return FormatFloatMask(v, u"#,##0");
}

// "[amount],可用：[available]" after its head and "数量：" or "汇总数量：".
QString AmountMessage(const QString& Head, bool Summed, int Amount, int Available)
{
    return Head + (Summed ? QStringLiteral("汇总数量：") : QStringLiteral("数量：")) + QLatin1Char('[') + Lots(Amount) +
           QStringLiteral("],可用：[") + Lots(Available) + QLatin1Char(']');
}

}  // namespace

// Lines share one closable check only when all six parts agree. Market is not among them, so the
// group takes it from its last line.
QString ClosableKey(const TManEntrustInfo& Line)
{
    return QStringList{Line.Direction, QString::number(Line.CombiId), Line.Holder, Line.Seat, Line.InterCode,
                       Line.InvestType}
        .join(QLatin1Char('|'));
}

TAvailability CheckAvailability(const std::vector<TManEntrustInfo>& Lines, const TBalanceLookup& Balance,
                                const TAmountLookup& Amounts)
{
    TAvailability a;
    for (const TManEntrustInfo& l : Lines) {
        if (Opens(l.Direction)) {
            TMarginCheck& m = a.Margins[l.AssetId];
            m.AssetId = l.AssetId;
            m.CombiId = l.CombiId;
            m.Needed += l.Margin;
            // Assigned rather than appended, so a third line does not repeat the word. This prefix
            // stays in Text even when the group passes, so a non-empty Text is no sign of failure;
            // read Result.
            if (++m.Lines > 1)
                m.Text = QStringLiteral("汇总");
        } else if (Closes(l.Direction)) {
            TClosableCheck& c = a.Closables[ClosableKey(l)];
            c.AssetId = l.AssetId;
            c.CombiId = l.CombiId;
            c.Direction = l.Direction;
            c.InterCode = l.InterCode;
            c.InvestType = l.InvestType;
            c.Holder = l.Holder;
            c.Seat = l.Seat;
            c.Market = l.Market;
            // Amounts add up per bucket, so two lines of 3 and 4 lots with the same key and close
            // type are judged as 7.
            c.Buckets[BucketOf(l.Market, l.CloseType)] += l.Amount;
            if (++c.Lines > 1)
                c.Text = QStringLiteral("汇总");
        }
    }
    for (auto& [unit, m] : a.Margins) {
        double available = 0;
        QString error;
        // The lookup comes first, so its failure is reported even for a unit that needs no margin.
        // Otherwise the sum is compared: lines needing 30,000 and 25,000 against 50,000 available
        // fail together, though each would fit alone.
        if (!Balance(unit, available, error)) {
            m.Result = -1;
            m.Text += QStringLiteral("获取可用保证金失败,错误信息：") + error;
        } else if (!(m.Needed > 0)) {
            m.Result = 0;
        } else if (FloatGreater(m.Needed, available)) {
            m.Result = 1;
            m.Text += QStringLiteral("可用保证金不足") +
                      (m.Lines > 1 ? QStringLiteral(",共需要：") : QStringLiteral(",需要：")) + QLatin1Char('[') +
                      FormatFloatMask(m.Needed, u"#,##0.00") + QStringLiteral("],可用：[") +
                      FormatFloatMask(available, u"#,##0.00") + QLatin1Char(']');
        }
    }
    for (auto& [key, c] : a.Closables) {
        TClosableAmounts have;
        const bool summed = c.Lines > 1;
        if (!Amounts(c, have)) {
            // All four results are set because the market decides which of them
            // AvailabilityReasons reads.
            c.Result = c.TodayResult = c.YesterdayResult = c.TotalResult = -1;
            const QString failed = QStringLiteral("获取可平仓数量失败");
            // The messages are built before Text grows, otherwise they would carry the failure
            // words twice.
            c.Message = c.TodayMessage = c.YesterdayMessage = c.Text + failed;
            c.Text += failed;
            continue;
        }
        const bool longs = c.Direction == u"W";  // a sell closes longs
        const int closable = longs ? have.Long : have.Short;
        const int yesterday = longs ? have.YesterdayLong : have.YesterdayShort;
        const QString side = longs ? QStringLiteral("多头") : QStringLiteral("空头");
        if (c.Market != u"3") {
            if (c.Buckets[0] > closable) {
                c.Result = 1;
                c.Message = c.Text + AmountMessage(side + QStringLiteral("可平数量不足。"), summed, c.Buckets[0], closable);
            }
            continue;
        }
        // The total covers all four buckets, including close types that have no limit of their
        // own. When it fails, Text becomes the full message for every line of the group and the
        // separate day checks are skipped.
        const int total = c.Buckets[0] + c.Buckets[1] + c.Buckets[2] + c.Buckets[3];
        if (total > closable) {
            c.TotalResult = 1;
            c.Text += AmountMessage(side + QStringLiteral("可平数量不足。"), summed, total, closable);
            continue;
        }
        // Today's and yesterday's positions apart.
        if (c.Buckets[2] > closable - yesterday) {
            c.TodayResult = 1;
            c.TodayMessage = c.Text + AmountMessage(QStringLiteral("今") + side + QStringLiteral("可平数量不足。"), summed,
                                                    c.Buckets[2], closable - yesterday);
        }
        if (c.Buckets[3] > yesterday) {
            c.YesterdayResult = 1;
            c.YesterdayMessage = c.Text + AmountMessage(QStringLiteral("昨") + side + QStringLiteral("可平数量不足。"),
                                                        summed, c.Buckets[3], yesterday);
        }
    }
    return a;
}

QStringList AvailabilityReasons(const std::vector<TManEntrustInfo>& Lines, const TAvailability& Checks)
{
    // The result runs parallel to Lines, one entry each, with an empty string for a pass, so
    // callers can match by index.
    QStringList reasons;
    for (const TManEntrustInfo& l : Lines) {
        QString reason;
        if (Closes(l.Direction)) {
            const auto at = Checks.Closables.find(ClosableKey(l));
            if (at == Checks.Closables.end()) {
                reason = QStringLiteral("未找到对应的可用判断");
            } else if (const TClosableCheck& c = at->second; l.Market == u"3") {
                // The total outranks the day checks. A failed day check touches only lines of its
                // own close type; others under the same key still pass.
                if (c.TotalResult != 0)
                    reason = c.Text;
                else if (l.CloseType == u"3" && c.TodayResult != 0)
                    reason = c.TodayMessage;
                else if (l.CloseType == u"4" && c.YesterdayResult != 0)
                    reason = c.YesterdayMessage;
            } else if (c.Result != 0) {
                reason = c.Message;
            }
        } else if (Opens(l.Direction)) {
            const auto at = Checks.Margins.find(l.AssetId);
            if (at == Checks.Margins.end())
                reason = QStringLiteral("未找到对应的可用判断");
            else if (at->second.Result != 0)
                reason = at->second.Text;
        }
        reasons << reason;
    }
    return reasons;
}

}  // namespace futures
