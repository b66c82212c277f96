/*
 * Carries out the orders kept in tadvententrust, placing entrusts for them as time, triggers and
 * quotes allow. Work enters in two ways, both holding mutex_: command applies one published record
 * to a single order, and pass moves the live orders on for a given date and time. Each reads rows
 * into Order, changes that copy, writes it back in a transaction and publishes after the commit.
 * RefreshCounters brings the stored sums in line with tentrusts; pass needs this before it reads
 * the orders and once more after the matcher has run.
 */
#include "backoffice/services/orders/adventexecutor.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "backoffice/services/orders/orderbook.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/adventinterface.h"
#include "framework/data/middleware/layouts/pushinterface.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

// The columns every step reads, for current versions joined with their security: first those
// a pass needs to tell whether it changes an order (its window, status and trigger), then
// the rest of the order.
constexpr int kHeadColumns = 15;
// The column order is a contract with ReadHead, which reads 0 to 14 by number, and Read, which
// takes the rest in sequence from 15. The left join keeps an order whose security is not in
// tstockinfo, with prices and limits of 0 and units of 100 and 1. The previous close skips zeros:
// with en_pre_close_price 0 and en_yesterday_close_price 10.5 it is 10.5.
constexpr const char* kOrderColumns =
    "a.l_advent_no, a.l_advent_modify, a.c_status, a.l_begin_date, a.l_end_date, a.l_begin_time, a.l_end_time, "
    "a.c_trigger_status, a.en_trigger_price, a.c_trigger_mode, a.c_price_control, a.c_market_no, a.vc_report_code, "
    "coalesce(s.en_last_price, 0), coalesce(nullif(s.en_pre_close_price, 0), nullif(s.en_yesterday_close_price, 0), "
    "s.en_last_price, 0), "
    "a.l_operator_no, a.l_fund_id, a.l_asset_id, a.l_daily_instruction_no, a.l_index_daily_modify, "
    "a.vc_stockholder_id, a.vc_trade_seat, a.c_entrust_direction, a.l_advent_amount, a.l_trigger_time, a.c_price_mode, "
    "a.en_price_per_time, a.en_low_price, a.en_high_price, a.en_price_step, a.c_amount_mode, a.l_amount_per_time, "
    "a.l_max_amount, a.l_min_amount, a.l_amount_step, a.c_time_interval_mode, a.vc_time_interval, a.c_withdrawn_mode, "
    "a.l_withdrawn_time, a.l_last_trigger_time, a.c_entrust_flag, a.l_entrust_acount, a.l_entrust_amount, "
    "a.en_entrust_balance, a.l_withdrawn_acount, a.l_withdrawn_amount, coalesce(s.l_buy_unit, 100), "
    "coalesce(s.l_sale_unit, 1), coalesce(s.en_uplimited_price, 0), coalesce(s.en_downlimited_price, 0) "
    "from tadvententrust a left join tstockinfo s on s.vc_report_code = a.vc_report_code "
    "and s.c_market_no = a.c_market_no ";
// Starts with "and", so it must follow a condition on alias a. Of versions 1, 2 and 3 of an order
// it lets through 3.
constexpr const char* kCurrentOnly = " and not exists (select 1 from tadvententrust b where b.l_advent_no = a.l_advent_no "
                                     "and b.l_advent_modify > a.l_advent_modify)";

// A text of the record as it travels: bare, or an SQL literal with its inner quotes doubled.
QString Unquoted(const QString& text)
{
    // One outer pair of quotes is removed: 'it''s' becomes it's. The size check keeps a text that
    // is a single quote from counting as both ends.
    const QString t = text.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\'')))
        return t.mid(1, t.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    return t;
}

// Times are stored as hhmmss numbers and must be converted before they are subtracted. 93015 gives
// 9 * 3600 + 30 * 60 + 15 = 34215. From 95959 to 100000 is one second, though the plain numbers
// differ by 4041.
int Seconds(int hhmmss)
{
    return hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100;
}

// One step of the SplitMix64 generator, used as a hash. It has no state, so the same input gives
// the same result in each pass, and unsigned overflow wraps as the mixing needs.
std::uint64_t Mix(std::uint64_t x)
{
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// The same five parts in the same order that command splits again, for example 12|2|1|600000|3.
QString Content(qint64 no, qint64 modify, const QString& market, const QString& code, qint64 operatorNo)
{
    return QStringList{QString::number(no), QString::number(modify), market, code, QString::number(operatorNo)}.join(
        QLatin1Char('|'));
}

// The title field carries a command's code when command publishes, and the order's status when the
// notice comes from a pass or from RefreshCounters.
QByteArray NoticeBody(const QString& code, const QString& content)
{
    pushes::TOperatorInsMsgDATA msg;
    msg.TarnclientShow_Msg_Type = QString(orders::advent::kAdventMessage);
    msg.TarnclientShow_Msg_Tittle = code;
    msg.TarnclientShow_Msg_Content = content;
    TBiz2Packer packer;
    PackObject(&msg, &packer);
    return servicekit::Bytes(packer);
}

// One notice per owner and step: the pane reloads once for however many of its orders changed.
using Notices = std::map<qint64, std::pair<QString, QString>>;

// Called after the commit, so an owner who reloads on the notice finds the new rows.
void Publish(BackOffice& office, const Notices& notices)
{
    for (const auto& [operatorNo, notice] : notices)
        office.publish(QString(orders::advent::kAdventMessage), orders::advent::OwnerFilter(operatorNo),
                       NoticeBody(notice.first, notice.second));
}

// A kept statement is rewound once read, so it holds no read open between passes.
struct Rewind {
    // Kept by reference, so the statement must outlive this object. The destructor also rewinds
    // when a step throws.
    Statement& statement;
    ~Rewind() { statement.reset(); }
};

// The versions whose counters differ from their entrusts' sums, with those sums.
constexpr const char* kChangedCounters =
    "select a.l_advent_no, a.l_advent_modify, a.l_operator_no, a.c_market_no, a.vc_report_code, a.c_status, "
    "e.n, e.amount, e.balance, e.wn, e.wamount, e.occur from (select l_advent_no no, l_advent_modify m, "
    "count(*) n, sum(l_entrust_amount) amount, sum(en_entrust_balance) balance, "
    "sum(case when l_cancel_amount > 0 then 1 else 0 end) wn, sum(l_cancel_amount) wamount, "
    "sum(coalesce(en_deal_balance, 0)) occur from tentrusts where l_advent_no > 0 "
    "group by l_advent_no, l_advent_modify) e join tadvententrust a on a.l_advent_no = e.no "
    "and a.l_advent_modify = e.m where a.l_entrust_acount <> e.n or a.l_entrust_amount <> e.amount or "
    "abs(a.en_entrust_balance - e.balance) > 0.00001 or a.l_withdrawn_acount <> e.wn or "
    "a.l_withdrawn_amount <> e.wamount or abs(a.en_occur_balance - e.occur) > 0.00001";

// The entrusts of the orders' versions as the counters count them (s: the kept statement
// of kChangedCounters), written where they differ.
void RefreshCounters(Database& db, Statement& s, Notices& notices)
{
    // The values stand in the order of the update's parameters: six sums for ?1 to ?6, then the
    // order's number and version for ?7 and ?8.
    struct Row {
        QVariantList values;
        qint64 operatorNo;
        QString content, status;
    };
    // The rows are collected first and the select is rewound before the updates start, because
    // those change the table the select reads.
    std::vector<Row> rows;
    {
        const Rewind rewind{s};
        while (s.step())
            rows.push_back(
                {{s.value(6), s.value(7), s.value(8), s.value(9), s.value(10), s.value(11), s.value(0), s.value(1)},
                 s.integer(2),
                 Content(s.integer(0), s.integer(1), s.text(3), s.text(4), s.integer(2)),
                 s.text(5)});
    }
    for (const Row& r : rows) {
        // A version written here no longer differs, so a second run without new entrusts finds
        // nothing. Versions without entrusts drop out of the inner join and keep their counters.
        // Money is compared with a tolerance because sums of doubles may differ in the last
        // digits.
        db.prepare(QStringLiteral("update tadvententrust set l_entrust_acount = ?1, l_entrust_amount = ?2, "
                                  "en_entrust_balance = ?3, l_withdrawn_acount = ?4, l_withdrawn_amount = ?5, "
                                  "en_occur_balance = ?6 where l_advent_no = ?7 and l_advent_modify = ?8"))
            .bindAll(r.values)
            .execute();
        // A later row of the same operator replaces the earlier one, so the notice names the last
        // order changed.
        notices[r.operatorNo] = {r.status, r.content};
    }
}

}  // namespace

// A working copy of one version's row with the prices and units of its security. Changes to it
// reach the database through Write alone.
struct AdventExecutor::Order {
    qint64 no = 0, modify = 0, operatorNo = 0, fundId = 0, assetId = 0, instruction = 0, instructionModify = 0;
    QString holder, seat, market, code, direction;
    qint64 amount = 0;
    int beginDate = 0, endDate = 0, beginTime = 0, endTime = 0;
    QString triggerMode, priceControl, triggerStatus;
    int triggerTime = 0;
    double triggerPrice = 0;
    QString priceMode;
    double pricePerTime = 0, lowPrice = 0, highPrice = 0, priceStep = 0;
    QString amountMode;
    qint64 amountPerTime = 0, maxAmount = 0, minAmount = 0, amountStep = 0;
    QString intervalMode, interval, withdrawMode;
    int withdrawSeconds = 0;
    // "1" waits for its window, "2" runs inside it, "3" is suspended, "4" is finished and "5" was
    // ended by a command. A pass picks up "1" and "2".
    QString status;
    // Time of day of the latest entrust, from which the interval to the next one is measured.
    int lastTriggerTime = 0;
    // "1" means nothing was placed, "2" that more is to come, "3" that the order ended with some
    // left, and "4" that less than one trade unit is left.
    QString entrustFlag;
    // The plural names count entrusts, entrusted and withdrawn add up their amounts. place uses
    // the count as the step number of its price and amount ladders.
    qint64 entrusts = 0, entrusted = 0, withdrawals = 0, withdrawn = 0;
    double entrustBalance = 0;
    double last = 0, prevClose = 0, up = 0, down = 0;
    qint64 buyUnit = 100, saleUnit = 1;

    // Any direction other than "1" is treated as a sale, for the trade unit as well as for the
    // price step.
    bool buy() const { return direction == u"1"; }
    // At least 1, because amounts are divided by it and a stored unit may be 0.
    qint64 unit() const { return std::max<qint64>(1, buy() ? buyUnit : saleUnit); }
    // Withdrawn amounts can be placed again: of 1000 with 800 entrusted and 300 withdrawn, 500 are
    // left.
    qint64 left() const { return amount - entrusted + withdrawn; }
    QString content() const { return Content(no, modify, market, code, operatorNo); }

    // The head columns; the security's code only when asked (a feed looks it up).
    static Order ReadHead(Statement& s, bool security)
    {
        // Fields outside the head keep their defaults here. An order read this way must not be
        // passed to Write, which would store zero counters over the real ones.
        Order o;
        o.no = s.integer(0), o.modify = s.integer(1), o.status = s.text(2).trimmed();
        o.beginDate = int(s.integer(3)), o.endDate = int(s.integer(4)), o.beginTime = int(s.integer(5)),
        o.endTime = int(s.integer(6));
        o.triggerStatus = s.text(7).trimmed(), o.triggerPrice = s.real(8), o.triggerMode = Unquoted(s.text(9)),
        o.priceControl = s.text(10).trimmed();
        if (security)
            o.market = s.text(11).trimmed(), o.code = Unquoted(s.text(12));
        o.last = s.real(13), o.prevClose = s.real(14);
        return o;
    }

    static Order Read(Statement& s)
    {
        Order o = ReadHead(s, true);
        // The comma operator evaluates from left to right, so the assignments below take the
        // columns in exactly the order of kOrderColumns. A column added or moved there needs the
        // same change here.
        int i = kHeadColumns;
        const auto n = [&] { return s.integer(i++); };
        const auto t = [&] { return s.text(i++).trimmed(); };
        const auto d = [&] { return s.real(i++); };
        o.operatorNo = n(), o.fundId = n(), o.assetId = n(), o.instruction = n(), o.instructionModify = n();
        o.holder = Unquoted(t()), o.seat = Unquoted(t()), o.direction = t();
        o.amount = n(), o.triggerTime = int(n());
        o.priceMode = Unquoted(t()), o.pricePerTime = d(), o.lowPrice = d(), o.highPrice = d(), o.priceStep = d();
        o.amountMode = Unquoted(t()), o.amountPerTime = n(), o.maxAmount = n(), o.minAmount = n(), o.amountStep = n();
        o.intervalMode = t(), o.interval = Unquoted(t()), o.withdrawMode = t(), o.withdrawSeconds = int(n());
        o.lastTriggerTime = int(n()), o.entrustFlag = t();
        o.entrusts = n(), o.entrusted = n(), o.entrustBalance = d(), o.withdrawals = n(), o.withdrawn = n();
        o.buyUnit = n(), o.saleUnit = n(), o.up = d(), o.down = d();
        return o;
    }

    // Where the day and time stand against the order's dates and daily hours.
    bool After(int date, int time) const { return date > endDate || (date == endDate && time > endTime); }
    // The hours apply on each day and include both ends. With hours from 93000 to 150000, 160000
    // on a day before the last is outside the window but not After, so the order waits for the
    // next day. On the last day it is After and the order ends.
    bool Inside(int date, int time) const
    {
        return !After(date, time) && date >= beginDate && time >= beginTime && time <= endTime;
    }
    // The latest quote: the feed's, its previous close from the security when it has none;
    // without the feed's, the security's prices.
    AdventQuote QuoteFrom(const std::optional<AdventQuote>& fed) const
    {
        // Without a feed answer only the last price and the previous close are filled in, so a
        // caller must not take book levels from such a quote.
        AdventQuote q;
        if (fed) {
            q = *fed;
            if (!(q.prevClose > 0))
                q.prevClose = prevClose;
        } else {
            q.last = last;
            q.prevClose = prevClose;
        }
        return q;
    }
    // Whether an untriggered order fires at the quote.
    bool Fires(const AdventQuote& q) const
    {
        // A trigger price of 0 never fires on a quote; such an order waits for the trigger
        // command. A last price of 0 counts as no quote.
        if (triggerStatus != u"0" || triggerPrice == 0 || !(q.last > 0))
            return false;
        // With price control "2" the trigger is a percentage of the previous close: 10 with a
        // trigger of 5 gives 10.5, and with -5 gives 9.5.
        const double at = priceControl == u"2" ? q.prevClose * (1 + triggerPrice / 100) : triggerPrice;
        // Mode "5" fires at or below the price, "6" at or above it, and other modes do not fire.
        // The 1e-9 lets a price equal to the trigger count despite rounding in doubles.
        return triggerMode == u"5" ? q.last <= at + 1e-9 : triggerMode == u"6" ? q.last >= at - 1e-9 : false;
    }

    // Writes what running the order changes and leaves its terms alone. The key includes the
    // version, so earlier versions stay as they were.
    void Write(Database& db) const
    {
        db.prepare(QStringLiteral("update tadvententrust set c_status = ?1, c_trigger_status = ?2, l_trigger_time = ?3, "
                                  "l_last_trigger_time = ?4, c_entrust_flag = ?5, l_entrust_acount = ?6, "
                                  "l_entrust_amount = ?7, en_entrust_balance = ?8, l_withdrawn_acount = ?9, "
                                  "l_withdrawn_amount = ?10 where l_advent_no = ?11 and l_advent_modify = ?12"))
            .bindAll({status, triggerStatus, triggerTime, lastTriggerTime, entrustFlag, entrusts, entrusted, entrustBalance,
                      withdrawals, withdrawn, no, modify})
            .execute();
    }
};

// The statements every pass runs, prepared once; used under the executor's mutex.
struct AdventExecutor::Kept {
    // Each statement is prepared at first use and then shared by later calls, which is why its
    // readers rewind it through Rewind.
    std::optional<Statement> live, counters;

    // Every live current version (status "1" or "2") with its security, by number.
    Statement& Live(Database& db)
    {
        // Ordering by number makes the passes handle the orders in the same sequence each time.
        // Suspended and ended orders are left out by their status.
        if (!live)
            live.emplace(db.prepare(QStringLiteral("select ") + QLatin1String(kOrderColumns) +
                                    QStringLiteral("where a.c_status in ('1', '2')") + QLatin1String(kCurrentOnly) +
                                    QStringLiteral(" order by a.l_advent_no")));
        return *live;
    }
    Statement& Counters(Database& db)
    {
        if (!counters)
            counters.emplace(db.prepare(QString::fromLatin1(kChangedCounters)));
        return *counters;
    }
};

AdventExecutor::AdventExecutor(BackOffice& office) : office_(office), kept_(std::make_unique<Kept>()), random_(seed_)
{
    // The callback holds this and drops the result of command; the sender learns of a refusal
    // through the journal at most.
    listener_ = office_.listen(QString(orders::advent::kAdventMessage), QString(orders::advent::kExecutorFilter),
                               [this](const QByteArray& body, qint64 publisher) {
                                   command(std::string_view(body.constData(), size_t(body.size())), publisher);
                               });
}

AdventExecutor::~AdventExecutor()
{
    // Ends the callbacks into this object before its members are destroyed.
    office_.unlisten(listener_);
}

void AdventExecutor::setQuoteSource(QuoteSource source)
{
    // The lock keeps the source from being replaced while a pass is asking it. With an empty
    // source the orders run on the prices in tstockinfo.
    std::lock_guard lock(mutex_);
    quotes_ = std::move(source);
}

void AdventExecutor::seed(std::uint64_t value)
{
    // Both sources of chance are set together: seed_ feeds the drawn intervals through Mix,
    // random_ the drawn prices and amounts. The same seed thus repeats a run over the same orders.
    std::lock_guard lock(mutex_);
    seed_ = value;
    random_.seed(value);
}

void AdventExecutor::setClock(std::function<std::pair<int, int>()> clock)
{
    // The clock serves command alone, since pass is given its date and time. An empty function
    // brings back the system's.
    std::lock_guard lock(mutex_);
    clock_ = std::move(clock);
}

// Journals why something was not done and hands the reason back, so that a caller can refuse and
// return false in one statement. It changes no order.
QString AdventExecutor::refuse(const QString& code, const QString& content, const QString& why)
{
    JournalEntry e;
    e.time = QDateTime::currentDateTimeUtc();
    e.service = QStringLiteral("advent");
    e.request = Journal::Brief(code + QLatin1Char(' ') + content);
    e.outcome = QStringLiteral("ignored: ") + why;
    office_.journal().record(std::move(e));
    return why;
}

// Takes a record through its checks, from the cheapest to those that need the database, and
// returns true once the change is committed. A refusal returns before tx.commit() and before
// anything is published.
bool AdventExecutor::command(std::string_view body, qint64 publisher)
{
    TBiz2Unpacker in;
    pushes::TOperatorInsMsgDATA msg;
    bool read = false;
    // The bytes come from a publisher and may not be a record at all. An exception while reading
    // them is handled like an empty record.
    try {
        in.Open(body.data(), qsizetype(body.size()));
        read = !in.IsEOF() && ReadRowToObject(&in, &msg);
    } catch (const std::exception&) {
        read = false;
    }
    if (!read) {
        refuse(QString(), QString(), QStringLiteral("not a command record"));
        return false;
    }
    const QString code = msg.TarnclientShow_Msg_Tittle.trimmed(), content = msg.TarnclientShow_Msg_Content;
    const QStringList part = content.split(QLatin1Char('|'));
    bool okNo = false, okModify = false, okOperator = false;
    // value() gives an empty string for a part that is not there, so short content fails the
    // number checks instead of reading past the end of the list.
    const qint64 no = part.value(0).trimmed().toLongLong(&okNo), modify = part.value(1).trimmed().toLongLong(&okModify),
                 named = part.value(4).trimmed().toLongLong(&okOperator);
    if (part.size() != 5 || !okNo || !okModify || !okOperator) {
        refuse(code, content, QStringLiteral("the content is not no|modify|market|code|operator"));
        return false;
    }
    // The login of the publishing connection decides, never the operator the content names.
    if (publisher <= 0 || named != publisher) {
        refuse(code, content, QStringLiteral("published by operator %1, not by the operator it names").arg(publisher));
        return false;
    }

    // From here to the end no pass can run, so none can change the order between its reading and
    // its writing.
    std::lock_guard self(mutex_);
    // Date and time are read once, so the whole command works with one moment.
    const auto [date, time] = clock_ ? clock_() : std::pair{servicekit::Today(), servicekit::NowTime()};
    Database& db = office_.database();
    // Declared outside the transaction's block because the cancels are published after the commit.
    std::vector<orderbook::EntrustChange> cancels;
    orderbook::InstructionFigureCollector figures;
    Order o;
    {
        Transaction tx(db);
        Statement s = db.prepare(QStringLiteral("select ") + QLatin1String(kOrderColumns) +
                                 QStringLiteral("where a.l_advent_no = ?1 and a.l_advent_modify = ?2") +
                                 QLatin1String(kCurrentOnly));
        s.bind(1, no).bind(2, modify);
        // The select asks for the named version and also for it to be current. A command for
        // version 1 finds no row once version 2 exists.
        if (!s.step()) {
            refuse(code, content, QStringLiteral("no current version %1 of order %2").arg(modify).arg(no));
            return false;
        }
        o = Order::Read(s);
        s.reset();
        // The content has already been matched with the publisher; this compares the publisher
        // with the owner stored in the table.
        if (o.operatorNo != publisher) {
            refuse(code, content, QStringLiteral("order %1 is operator %2's").arg(no).arg(o.operatorNo));
            return false;
        }
        // Both sides are compared without quotes, since a code may travel as an SQL literal.
        if (Unquoted(part.value(2)) != o.market || Unquoted(part.value(3)) != o.code) {
            refuse(code, content, QStringLiteral("order %1 is of another security").arg(no));
            return false;
        }
        const bool live = o.status == u"1" || o.status == u"2" || o.status == u"3";
        const bool inside = date >= o.beginDate && date <= o.endDate && time >= o.beginTime && time <= o.endTime;
        // The order's status stays as stored, and the next pass starts it. If versions 1 and 2
        // made 3 and 2 entrusts, version 3 gets a history of 5. A first version has no earlier
        // rows, and coalesce turns the empty sums into 0.
        if (code == orders::advent::kNew || code == orders::advent::kModified) {
            // A new version's history: the sums of the order's earlier versions.
            db.prepare(QStringLiteral("update tadvententrust set (l_his_entrust_acount, l_his_entrust_amount, "
                                      "en_his_entrust_balance, l_his_withdrawn_acount, l_his_withdrawn_amount, "
                                      "en_his_occur_balance) = (select coalesce(sum(l_entrust_acount), 0), "
                                      "coalesce(sum(l_entrust_amount), 0), coalesce(sum(en_entrust_balance), 0), "
                                      "coalesce(sum(l_withdrawn_acount), 0), coalesce(sum(l_withdrawn_amount), 0), "
                                      "coalesce(sum(en_occur_balance), 0) from tadvententrust where l_advent_no = ?1 and "
                                      "l_advent_modify < ?2) where l_advent_no = ?1 and l_advent_modify = ?2"))
                .bindAll({no, modify})
                .execute();
        } else if (code == orders::advent::kSuspend) {
            if (o.status != u"1" && o.status != u"2")
                return refuse(code, content, QStringLiteral("status %1 is not valid or running").arg(o.status)), false;
            o.status = QStringLiteral("3");
        } else if (code == orders::advent::kResume) {
            if (o.status != u"3")
                return refuse(code, content, QStringLiteral("status %1 is not suspended").arg(o.status)), false;
            // Outside its window the order goes back to waiting. A pass then starts it when the
            // window opens, or finishes it if its last day is over.
            o.status = inside ? QStringLiteral("2") : QStringLiteral("1");
        } else if (code == orders::advent::kAbandon || code == orders::advent::kWithdraw) {
            if (!live)
                return refuse(code, content, QStringLiteral("status %1 is final").arg(o.status)), false;
            // Both commands end the order, but abandon leaves its open entrusts in place while
            // withdraw also cancels them.
            o.status = QStringLiteral("5");
            if (code == orders::advent::kWithdraw) {
                Statement open = db.prepare(QStringLiteral("select l_entrust_serial_no from tentrusts where "
                                                           "l_advent_no = ?1 and l_advent_modify = ?2 and "
                                                           "c_entrust_status in (") +
                                            QLatin1String(orderbook::kOpenStatuses) +
                                            QStringLiteral(") order by l_entrust_serial_no"));
                open.bind(1, no).bind(2, modify);
                // The serial numbers are gathered first, as cancelling changes the rows this
                // select is reading.
                std::vector<qint64> serials;
                while (open.step())
                    serials.push_back(open.integer(0));
                for (qint64 serial : serials)
                    orderbook::CancelEntrust(db, serial, o.operatorNo, cancels);
            }
        } else if (code == orders::advent::kTrigger) {
            // The manual trigger is for running orders with a trigger price of 0, which Fires
            // passes over. It marks the order as triggered, and the next pass places its first
            // entrust.
            if (o.triggerStatus != u"0")
                return refuse(code, content, QStringLiteral("already triggered")), false;
            if (o.triggerPrice != 0)
                return refuse(code, content, QStringLiteral("the trigger price is not 0")), false;
            if (o.status != u"2")
                return refuse(code, content, QStringLiteral("status %1 is not running").arg(o.status)), false;
            o.triggerStatus = QStringLiteral("1");
            o.triggerTime = time;
        } else {
            refuse(code, content, QStringLiteral("no such command"));
            return false;
        }
        // This writes the counters as they were read above, so RefreshCounters has to come after
        // it to bring in the entrusts just cancelled.
        o.Write(db);
        Notices notices;
        RefreshCounters(db, kept_->Counters(db), notices);
        tx.commit();
    }
    JournalEntry e;
    e.time = QDateTime::currentDateTimeUtc();
    e.service = QStringLiteral("advent");
    e.request = Journal::Brief(code + QLatin1Char(' ') + content);
    e.outcome = QStringLiteral("ok");
    office_.journal().record(std::move(e));
    // Published after the commit, so whoever reads on hearing of it finds the cancelled state.
    orderbook::PublishEntrustCancels(office_, cancels);
    orderbook::PublishEntrustStatus(office_, cancels);
    figures.Publish(office_);
    Publish(office_, Notices{{o.operatorNo, {code, o.content()}}});
    return true;
}

// Filled while the pass's transaction is open and published once it has been committed.
struct AdventExecutor::Changes {
    std::vector<orderbook::EntrustChange> placed, cancelled;
};

// Tries to place the next entrust of a triggered, running order and returns whether it did. It
// changes o but does not write it; pass does so when it compares the order with its earlier state.
// On false the order is as before, except that a refused entrust suspends it.
bool AdventExecutor::place(Order& o, int date, int time, const AdventQuote& q, bool quoted, Changes& changes)
{
    const qint64 unit = o.unit();
    const qint64 n = o.entrusts;
    // Price by its mode, clamped to the day's limits.
    double price = 0;
    const QString pm = o.priceMode;
    if (pm == u"0") {
        price = o.pricePerTime;
    } else if (pm == u"1") {
        // The price climbs with each entrust: from 10 in steps of 0.1 the third one (n = 2) is at
        // 10.2, and never above the high price.
        price = std::min(o.lowPrice + double(n) * o.priceStep, o.highPrice);
    } else if (pm == u"2") {
        // The same ladder downwards: from 10.5 the third entrust is at 10.3, and never below the
        // low price.
        price = std::max(o.highPrice - double(n) * o.priceStep, o.lowPrice);
    } else if (pm == u"3") {
        // The draw is made in whole hundredths, so 10.00 to 10.05 offers six prices. The
        // distribution needs its lower bound first, hence the min and max.
        const qint64 low = std::llround(o.lowPrice * 100), high = std::llround(o.highPrice * 100);
        price = double(std::uniform_int_distribution<qint64>(std::min(low, high), std::max(low, high))(random_)) / 100;
    } else if (pm.size() == 1) {
        // N takes the last price, a to e the five bid levels and A to E the five ask levels.
        // Without a feed there is no book, and the last price stands in for a level.
        const char16_t c = pm.at(0).unicode();
        double level = 0;
        if (c == u'N')
            level = q.last;
        else if (c >= u'a' && c <= u'e')
            level = quoted ? q.bid[c - u'a'] : q.last;
        else if (c >= u'A' && c <= u'E')
            level = quoted ? q.ask[c - u'A'] : q.last;
        // The step moves a buy up and a sale down: a level of 10 with a step of 0.02 gives 10.02
        // or 9.98.
        if (level > 0)
            price = o.buy() ? level + o.priceStep : level - o.priceStep;
    }
    // A limit of 0 means that none is known, so it is skipped; as an upper bound it would press
    // each price to 0.
    if (o.up > 0)
        price = std::min(price, o.up);
    if (o.down > 0)
        price = std::max(price, o.down);
    // Rounded to three decimals after the clamping, so steps added in doubles leave no stray
    // digits.
    price = std::round(price * 1000) / 1000;
    if (!(price > 0))
        return false;  // no price to be had this pass

    // Amount by its mode, cut to what is left, down to the trade unit.
    qint64 amount = 0;
    const QString am = o.amountMode;
    if (am == u"0") {
        amount = o.amountPerTime;
    } else if (am == u"1") {
        // Grows with each entrust: from 100 in steps of 100 the fourth one (n = 3) asks for 400,
        // up to the maximum.
        amount = std::min(o.minAmount + n * o.amountStep, o.maxAmount);
    } else if (am == u"2") {
        amount = std::max(o.maxAmount - n * o.amountStep, o.minAmount);
    } else if (am == u"3") {
        // The bounds are rounded inwards to whole units: 150 to 480 with a unit of 100 allows 200,
        // 300 or 400. If no whole unit fits between them the amount is 0 and nothing is placed.
        const qint64 low = (o.minAmount + unit - 1) / unit, high = o.maxAmount / unit;
        amount = high >= low ? std::uniform_int_distribution<qint64>(low, high)(random_) * unit : 0;
    } else if (am.size() == 1 && quoted) {
        const char16_t c = am.at(0).unicode();
        const bool bid = c >= u'a' && c <= u'e';
        const double* v = bid ? q.bidVolume : q.askVolume;
        const int k = bid ? c - u'a' : c - u'A';
        // The first three letters take one level's volume, the fourth adds up two levels and the
        // fifth three. With bid volumes of 500, 300 and 200, d gives 800 and e 1000. Any other
        // character gives 0.
        const double volume = k == 3 ? v[0] + v[1] : k == 4 ? v[0] + v[1] + v[2] : k >= 0 && k < 3 ? v[k] : 0;
        amount = qint64(volume);
    }
    // With 250 left and a unit of 100, at most 200 go out. Less than one unit means no entrust in
    // this pass.
    amount = std::min(amount, o.left()) / unit * unit;
    if (amount < unit)
        return false;

    qint64 combi = 0;
    {
        Database& db = office_.database();
        // The lowest-numbered tcombi row of the asset with c_status "1" is used, or 0 if there is
        // none.
        const QVariant c = db.scalar(QStringLiteral("select l_combi_id from tcombi where l_asset_id = ? and "
                                                    "c_status = '1' order by l_combi_id limit 1"),
                                     {o.assetId});
        combi = c.isValid() ? c.toLongLong() : 0;
    }
    orderbook::EntrustRow r;
    r.operatorNo = o.operatorNo;
    r.fundId = o.fundId;
    r.assetId = o.assetId;
    r.combiId = combi;
    r.dailyInstruction = o.instruction;
    r.indexModify = o.instructionModify;
    r.market = o.market;
    r.reportCode = o.code;
    r.direction = o.direction;
    r.priceType = QStringLiteral("0");
    r.investType = QStringLiteral("1");
    r.holder = o.holder;
    r.seat = o.seat;
    // Instruction-bound entrusts show in the instruction panes, free ones as the desk's own.
    r.launchFlag = o.instruction != 0 ? QStringLiteral("H") : QStringLiteral("1");
    r.price = price;
    r.amount = double(amount);
    r.judgeCash = r.judgeSecurities = true;
    // These two tie the entrust to its version. RefreshCounters groups by them, and the
    // withdrawals find their entrusts through them.
    r.adventNo = o.no;
    r.adventModify = o.modify;
    r.date = date;
    r.time = time;
    std::vector<orderbook::PlacedEntrust> placed;
    qint64 batch = 0;
    const QString error = orderbook::PlaceEntrust(office_.database(), r, batch, placed, changes.placed);
    // Suspending the order keeps the following passes from sending the same refused entrust again.
    // A resume command sets it going.
    if (!error.isEmpty()) {
        refuse(QStringLiteral("entrust"), o.content(), error);
        o.status = QStringLiteral("3");
        return false;
    }
    // The totals follow what was really placed, and left() below depends on them.
    for (const orderbook::PlacedEntrust& p : placed) {
        ++o.entrusts;
        o.entrusted += qint64(p.amount);
        o.entrustBalance += p.balance;
    }
    o.lastTriggerTime = time;
    o.entrustFlag = o.left() < unit ? QStringLiteral("4") : QStringLiteral("2");
    // With automatic withdrawals the order runs on while its entrusts are open.
    if (o.left() < unit && o.withdrawMode != u"2")
        o.status = QStringLiteral("4");
    return true;
}

// Returns the number of orders it placed for, as each order gets at most one placement in a pass.
int AdventExecutor::pass(int date, int time)
{
    std::lock_guard self(mutex_);
    Database& db = office_.database();
    Changes changes;
    Notices notices;
    int placed = 0;
    orderbook::InstructionFigureCollector figures;
    {
        Transaction tx(db);
        // Must come before the orders are read, because left() and the ladders work from these
        // counters.
        RefreshCounters(db, kept_->Counters(db), notices);
        // Only the orders this pass changes are read whole: most of them wait for a trigger
        // that the head columns and the quote tell is not due.
        struct Due {
            Order order;
            bool quoted = false;  // the feed was asked already, its answer in fed
            std::optional<AdventQuote> fed;
        };
        std::vector<Due> orders;
        {
            Statement& s = kept_->Live(db);
            const Rewind rewind{s};
            while (s.step()) {
                // The market and code are needed here for asking the feed, so they are skipped
                // when there is none.
                Due d{Order::ReadHead(s, bool(quotes_)), false, std::nullopt};
                // In the test below, status "1" inside the window compares true with true, so the
                // order enters it. Status "2" outside compares false with false, so it leaves.
                const Order& h = d.order;
                // Ending, entering or leaving its window changes it; inside, a running order
                // changes when it has fired or fires now.
                bool moves = h.After(date, time) || (h.status == u"1") == h.Inside(date, time);
                if (!moves && h.status == u"2") {
                    if (h.triggerStatus == u"0" && h.triggerPrice != 0) {
                        d.quoted = true;
                        d.fed = quotes_ ? quotes_(h.market, h.code) : std::nullopt;
                        moves = h.Fires(h.QuoteFrom(d.fed));
                    } else {
                        // A triggered order is always read whole, since its next entrust or
                        // withdrawal may have fallen due. An untriggered one with a trigger price
                        // of 0 has nothing to do until a command comes.
                        moves = h.triggerStatus == u"1";
                    }
                }
                if (moves) {
                    // Reads the same row again, in full, and so has to happen before the next step
                    // moves on.
                    d.order = Order::Read(s);
                    orders.push_back(std::move(d));
                }
            }
        }
        const int now = Seconds(time);
        for (Due& d : orders) {
            Order& o = d.order;
            // Kept for the comparison at the end of the loop, which decides whether the order is
            // written.
            const Order before = o;
            const bool after = o.After(date, time), inside = o.Inside(date, time);
            if (after) {
                // Its last day is over: finished, the flag saying how much of it went out.
                o.status = QStringLiteral("4");
                o.entrustFlag = o.entrusts == 0       ? QStringLiteral("1")
                                : o.left() < o.unit() ? QStringLiteral("4")
                                                      : QStringLiteral("3");
            } else if (inside && o.status == u"1") {
                o.status = QStringLiteral("2");
            } else if (!inside && o.status == u"2") {
                o.status = QStringLiteral("1");
            }
            // The status was brought up to date above, so an order that has just entered its
            // window can trigger and place in this same pass.
            if (o.status == u"2") {
                // The feed is asked at most once per order and pass. An order that fired while
                // being read is judged again on the same quote.
                if (!d.quoted && quotes_)
                    d.fed = quotes_(o.market, o.code);
                const AdventQuote q = o.QuoteFrom(d.fed);
                // Fires holds only for an untriggered order, so the trigger time is set once and
                // kept.
                if (o.Fires(q)) {
                    o.triggerStatus = QStringLiteral("1");
                    o.triggerTime = time;
                }
                if (o.triggerStatus == u"1") {
                    // Open entrusts that may yet come back to be placed again.
                    int waiting = 0;
                    if (o.withdrawMode == u"2") {
                        // Open entrusts of the order older than its withdraw interval go back.
                        Statement open = db.prepare(
                            QStringLiteral("select l_entrust_serial_no, l_date, l_entrust_time from tentrusts where "
                                           "l_advent_no = ?1 and l_advent_modify = ?2 and c_entrust_status in (") +
                            QLatin1String(orderbook::kOpenStatuses) + QStringLiteral(") order by l_entrust_serial_no"));
                        open.bind(1, o.no).bind(2, o.modify);
                        std::vector<qint64> stale;
                        while (open.step()) {
                            // An entrust of an earlier day goes back whatever its time, as the
                            // seconds compare within one day. With 60 seconds allowed, one from
                            // 93000 is withdrawn at 93100, since 34260 - 34200 = 60.
                            if (open.integer(1) < date || now - Seconds(int(open.integer(2))) >= o.withdrawSeconds)
                                stale.push_back(open.integer(0));
                            else
                                ++waiting;
                        }
                        // Rewound before the cancels below change the table.
                        open.reset();
                        for (qint64 serial : stale) {
                            const orderbook::CancelledEntrust c = orderbook::CancelEntrust(db, serial, o.operatorNo,
                                                                                           changes.cancelled);
                            // A successful cancel raises left(), so the amount can be placed again
                            // in this very pass. An entrust that could not be cancelled still
                            // counts as waiting and keeps the order from finishing.
                            if (c.errCode == 0) {
                                ++o.withdrawals;
                                o.withdrawn += qint64(c.cancelAmount);
                            } else {
                                ++waiting;
                            }
                        }
                    }
                    // The next entrust once the interval since the last one has passed.
                    const QStringList bounds = o.interval.split(QLatin1Char(','));
                    // The interval is one number of seconds or, for mode "2", two. Text that is
                    // not a number gives 0, so no waiting.
                    int wait = bounds.value(0).trimmed().toInt();
                    if (o.intervalMode == u"2" && bounds.size() == 2) {
                        // The two bounds may stand in either order. For "30,60" the remainder by
                        // 31 runs from 0 to 30, so the wait is between 30 and 60 seconds with both
                        // included. The count of entrusts is part of the hash, which gives a new
                        // draw after each one.
                        const int most = std::max(wait, bounds.value(1).trimmed().toInt()),
                                  least = std::min(wait, bounds.value(1).trimmed().toInt());
                        // Drawn once per entrust, so every pass agrees on when the next one is due.
                        wait = least + int(Mix(seed_ ^ Mix(std::uint64_t(o.no) * 1000003 + std::uint64_t(o.modify) * 131 +
                                                           std::uint64_t(o.entrusts))) %
                                           std::uint64_t(most - least + 1));
                    }
                    // The first entrust does not wait, and a negative interval counts as 0.
                    const bool due = o.entrusts == 0 || o.lastTriggerTime == 0 ||
                                     now - Seconds(o.lastTriggerTime) >= std::max(0, wait);
                    if (o.left() < o.unit()) {
                        // Less than a lot is left: it is all out, unless some may still be withdrawn.
                        if (waiting == 0)
                            o.status = QStringLiteral("4");
                        // Flag "1" covers an order whose whole amount is less than one unit, so
                        // that nothing could ever be placed.
                        o.entrustFlag = o.entrusts == 0 ? QStringLiteral("1") : QStringLiteral("4");
                    } else if (due && place(o, date, time, q, d.fed.has_value(), changes)) {
                        ++placed;
                    }
                }
            }
            // Orders that end the pass as they began are neither written nor announced. The times
            // stored with a trigger or an entrust need no test of their own, since they change
            // together with a compared field.
            if (o.status != before.status || o.triggerStatus != before.triggerStatus || o.entrusts != before.entrusts ||
                o.withdrawn != before.withdrawn || o.entrustFlag != before.entrustFlag) {
                o.Write(db);
                notices[o.operatorNo] = {o.status, o.content()};
            }
        }
        tx.commit();
    }
    // Sent after the commit but still under the mutex, so no command or other pass comes between
    // the change and its announcement.
    orderbook::PublishEntrustStatus(office_, changes.placed);
    orderbook::PublishEntrustCancels(office_, changes.cancelled);
    orderbook::PublishEntrustStatus(office_, changes.cancelled);
    figures.Publish(office_);
    if (!changes.placed.empty()) {
        // A send runs the simulated market; its deals count in the orders' dealt money at once.
        orderbook::RunMatcher(office_);
        // The matcher's deals are in tentrusts by now, and this second refresh takes them into the
        // orders. Its notices join those of the pass, so an owner still gets one.
        Transaction tx(db);
        RefreshCounters(db, kept_->Counters(db), notices);
        tx.commit();
    }
    Publish(office_, notices);
    return placed;
}

// Goes through the office's own executor, so the pass shares its mutex, seed and kept statements
// with the commands.
int RunAdventPass(BackOffice& office, int date, int time)
{
    return office.advent().pass(date, time);
}
