/*
 * Feeds the three index labels of the strip and scrolls them. A background task subscribes the
 * indexes and posts each history reply to the form as an event, while live pushes wait in two
 * locked queues that the index timer drains. Slots 0 and 1 use the extended push record and slot 2
 * the plain one. Yesterday is kept in thousandths, as the feed delivers prices, and is shared
 * between the task and the display code.
 */
#include "quotes/trendform/trendformshared.h"

#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "quotes/hqinterface.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTimer>

#include <algorithm>

namespace trendform {

void TFrmTrendForm::SubscribeIndexes()
{
    for (int n = 0; n < 3; ++n) {
        TStripIndex& s = strip_[static_cast<size_t>(n)];
        // Slots that already succeeded are skipped, so a retry touches just the missing ones.
        if (s.Subscribed)
            continue;
        try {
            const int r = n == 2 ? HqSubAutoPush(s.Market, s.Code, &idxCallback_)
                                 : HqSubAutoPushEx(s.Market, s.Code, &idxCallback_);
            s.Subscribed = r != -1;
            if (!s.Subscribed)
                continue;
            s.Yesterday = HqQueryYesterdayPrice(s.Market, s.Code);
            if (void* reply = HqQueryHisTrend(s.Market, s.Code, 0)) {
                // The lock is held across the check and the post, so the form cannot leave gLive
                // in between. The event carries the reply to the form; if the form is no longer
                // listed, the buffer has to be freed here.
                std::lock_guard live(gLiveLock);
                if (gLive.count(this))
                    QCoreApplication::postEvent(this, new TTrendEvent(WM_INDEX_HISTREND, 0, reply, n));
                else
                    HqFreeBuffer(reply);
            }
        } catch (const std::exception& e) {
            WriteDebugLog(QString::fromUtf8(e.what()));
        }
    }
}

void TFrmTrendForm::ShowIndexHisTrend(void* reply, int n)
{
    // A reply with a bad slot number has no holder to take it, so it is freed before leaving.
    if (n < 0 || n > 2) {
        if (reply)
            HqFreeBuffer(reply);
        return;
    }
    TStripIndex& s = strip_[static_cast<size_t>(n)];
    THisTrendHQ holder;
    holder.AssignReply(reply, s.Market, s.Code);
    double price = 0, change = 0;
    const double prev = holder.PrevClose() / 1000.0;
    if (holder.GetCount() > 0) {
        const THisTrendPoint last = ReadHisTrendPoint(holder.GetHisTrendItem(holder.GetCount() - 1));
        price = last.Price / 1000.0;
        if (n < 2) {
            // Before the first trade the price is 0; showing the previous close instead gives a
            // change of 0 rather than a full loss.
            if (price == 0)
                price = prev;
            change = price - prev;
        } else {
            // For slot 2 the change is read from the point's Amount field, and the previous close
            // in this reply replaces Yesterday for later pushes.
            change = last.Amount / 1000.0;
            s.Yesterday = holder.PrevClose();
        }
    }
    // The factor 1000 matches Yesterday's unit: a change of 30 on 3000000 gives 30 * 100 * 1000 /
    // 3000000 = 1%.
    const double pct = SafeDivide(change * 100 * 1000, s.Yesterday.load(), 0);
    s.Label->setText(s.Caption + QString::number(price, 'f', 2) + QLatin1Char(' ') + QString::number(change, 'f', 2) +
                     QStringLiteral("  ") + QString::number(pct, 'f', 2) + QLatin1Char('%'));
    SetColour(s.Label, ColourBySign(change));
    SizeStripLabels();
}

void TFrmTrendForm::ShowIndexPush(TPayloadHQ& rec, bool extended)
{
    double last = 0;
    int n = -1;
    if (extended) {
        // The cast relies on the caller's flag: records from idxQueue_ come with true, those from
        // hkIdxQueue_ with false.
        auto& ex = static_cast<TAutoPushHQEx&>(rec);
        last = ex.LastPrice() / 1000.0;
        if (ex.Code() == MapIndexCode(QStringLiteral("1"), QStringLiteral("000001")))
            n = 0;
        else if (ex.Code() == MapIndexCode(QStringLiteral("2"), QStringLiteral("399001")))
            n = 1;
    } else {
        auto& rt = static_cast<TAutoPushHQ&>(rec);
        last = rt.LastPrice() / 1000.0;
        if (rt.Code() == MapIndexCode(QStringLiteral("H"), QStringLiteral("HSI")))
            n = 2;
    }
    if (n < 0)
        return;
    TStripIndex& s = strip_[static_cast<size_t>(n)];
    const double y = s.Yesterday.load() / 1000.0;
    // While slot 2 has no previous close yet, the change is held at 0; otherwise the whole index
    // value would appear as the gain.
    const double change = (n == 2 && y == 0) ? 0 : last - y;
    const double pct = SafeDivide(change * 100, y, 0);
    s.Label->setText(s.Caption + QString::number(last, 'f', 2) + QStringLiteral("  ") + QString::number(change, 'f', 2) +
                     QStringLiteral("  ") + QString::number(pct, 'f', 2) + QLatin1Char('%'));
    SetColour(s.Label, ColourBySign(change));
    SizeStripLabels();
}

void TFrmTrendForm::timerIndexTimer()
{
    timerIndex->stop();
    // a strip index still unsubscribed is retried by the background task, at most once a second
    const bool missing = std::any_of(strip_.begin(), strip_.end(), [](const TStripIndex& s) { return !s.Subscribed; });
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The exchange must stay last in the condition. Evaluated earlier, it could set the flag when
    // no task is then started, and nothing would clear it again.
    if (missing && isVisible() && now - lastStripTry_ >= 1000 && !stripTaskRunning_.exchange(true)) {
        lastStripTry_ = now;
        try {
            ExecuteInThread(
                [](void* data, const char16_t*) {
                    auto* self = static_cast<TFrmTrendForm*>(data);
                    self->SubscribeIndexes();
                    self->stripTaskRunning_ = false;
                },
                this, QStringLiteral("QueryHisIndData"));
        } catch (const std::exception&) {
            // The task did not start, so its own reset will not run.
            stripTaskRunning_ = false;
        }
    }
    std::unique_ptr<TPushItem> a, b;
    {
        // At most one record per queue is taken on a tick, and it is moved out so that the labels
        // are updated without holding the lock.
        std::lock_guard g(idxQueueLock_);
        if (!idxQueue_.empty()) {
            a = std::move(idxQueue_.front());
            idxQueue_.erase(idxQueue_.begin());
        }
    }
    {
        std::lock_guard g(hkIdxQueueLock_);
        if (!hkIdxQueue_.empty()) {
            b = std::move(hkIdxQueue_.front());
            hkIdxQueue_.erase(hkIdxQueue_.begin());
        }
    }
    if (a)
        ShowIndexPush(*a->Ex, true);
    if (b)
        ShowIndexPush(*b->Plain, false);
    timerIndex->start();
}

void TFrmTrendForm::timerScrollTimer()
{
    QLabel* a = strip_[0].Label;
    QLabel* b = strip_[1].Label;
    QLabel* c = strip_[2].Label;
    int far = 0, middle = 0;
    MarqueeTargets(pnlScroll->width(), marqueeLabel_, far, middle);
    // The label reaching x = 1 is about to leave on the left; its successor goes to the middle
    // place and the third label to the far one. The exact comparison works because the labels move
    // one pixel per tick.
    if (a->x() == 1)
        c->move(far, c->y()), b->move(middle, b->y());
    else if (b->x() == 1)
        a->move(far, a->y()), c->move(middle, c->y());
    else if (c->x() == 1)
        b->move(far, b->y()), a->move(middle, a->y());
    for (QLabel* l : {a, b, c})
        l->move(l->x() - 1, l->y());
}

}  // namespace trendform
