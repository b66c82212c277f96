#include "backoffice/core/journal.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/bizpacket2impl.h"

#include <QRegularExpression>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

namespace {
constexpr size_t kKeptEntries = 20000;
constexpr qsizetype kShownChars = 4000;
constexpr qsizetype kMaskedBytes = 64 * 1024;
// A writer moves what waits into the kept entries after this many of its own records.
constexpr int kTakeEvery = 256;
}  // namespace

Journal::Journal() : slots_(std::make_unique<Slot[]>(kRing))
{
    static_assert(kRing > kKeptEntries + 4 * kTakeEvery);
    for (uint64_t i = 0; i < kRing; ++i)
        slots_[i].seq.store(i, std::memory_order_relaxed);
}

Journal::~Journal() = default;

bool Journal::setFile(const QString& path)
{
    std::lock_guard lock(mutex_);
    if (file_.isOpen())
        file_.close();
    // Requests name users and accounts: the journal is private from its creation on.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        writing_ = echo_.load();
        return false;
    }
    const bool open = file_.open(fd, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text,
                                 QFileDevice::AutoCloseHandle);
    writing_ = echo_.load() || file_.isOpen();
    return open;
}

void Journal::setEcho(bool on)
{
    std::lock_guard lock(mutex_);
    echo_ = on;
    writing_ = on || file_.isOpen();
}

bool Journal::IsSecretName(QStringView name)
{
    // A session id stands for its login as a password does.
    static const char* const words[] = {"pass", "pwd", "secret", "token", "session"};
    for (const char* w : words)
        if (name.contains(QLatin1String(w), Qt::CaseInsensitive))
            return true;
    // "pin", "mm" (a password's short name) and "key" only as words of the name: vc_pin and
    // vc_mm, not vc_pinyin or vc_comment.
    static const QRegularExpression pin(QStringLiteral("(^|[^a-z])(pin|mm|key)($|[^a-z])"),
                                        QRegularExpression::CaseInsensitiveOption);
    // A bank card's number stands for its account: vc_card_no, vc_cardno.
    static const QRegularExpression card(QStringLiteral("(^|[^a-z])card"), QRegularExpression::CaseInsensitiveOption);
    return name.contains(u"密码") || name.contains(u"卡号") || pin.match(name).hasMatch() || card.match(name).hasMatch();
}

namespace {

// Values of secret tags become "***"; other values may be tag text themselves and are masked
// the same way.
QString MaskTags(QStringView text, int depth)
{
    static const QRegularExpression tag(QStringLiteral("<([^<>/\\s]+)>(.*?)</\\1>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0;
    auto it = tag.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const bool secret = Journal::IsSecretName(m.capturedView(1));
        if (!secret && depth > 16)
            continue;
        out += text.mid(pos, m.capturedStart(2) - pos);
        out += secret ? QStringLiteral("***") : MaskTags(m.capturedView(2), depth + 1);
        pos = m.capturedEnd(2);
    }
    out += text.mid(pos);
    return out;
}

}  // namespace

namespace {

bool IsIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// The quote at i, raw or as the XML escapes write it: its length, 0 when none.
qsizetype QuoteAt(QStringView s, qsizetype i)
{
    if (i >= s.size())
        return 0;
    if (s[i] == u'\'' || s[i] == u'"' || s[i] == u'`')
        return 1;
    for (QLatin1StringView q :
         {QLatin1StringView("&apos;"), QLatin1StringView("&quot;"), QLatin1StringView("&#39;"), QLatin1StringView("&#34;")})
        if (s.mid(i, q.size()).compare(q, Qt::CaseInsensitive) == 0)
            return q.size();
    return 0;
}

qsizetype SkipSpace(QStringView s, qsizetype i)
{
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t'))
        ++i;
    return i;
}

// End of the literal whose opening quote is s[open, open + qlen): the index of its closing
// quote (a doubled quote stays inside), or s.size().
qsizetype LiteralEnd(QStringView s, qsizetype open, qsizetype qlen)
{
    const QStringView quote = s.mid(open, qlen);
    qsizetype i = open + qlen;
    for (;;) {
        const qsizetype close = s.indexOf(quote, i, Qt::CaseInsensitive);
        if (close < 0)
            return s.size();
        if (s.mid(close + qlen, qlen).compare(quote, Qt::CaseInsensitive) == 0) {
            i = close + 2 * qlen;
            continue;
        }
        return close;
    }
}

// An unquoted value runs to a separator, or to where the next "name=" begins, so a value
// with a blank in it is masked whole.
qsizetype BareEnd(QStringView s, qsizetype i)
{
    static const QString stops = QStringLiteral(",;&<>\"'|(){}[]\r\n\x01");
    for (qsizetype j = i; j < s.size(); ++j) {
        const QChar c = s[j];
        if (stops.contains(c))
            return j;
        if (c == u' ' || c == u'\t') {
            qsizetype k = SkipSpace(s, j);
            const qsizetype nameStart = k;
            while (k < s.size() && IsIdentChar(s[k]))
                ++k;
            const qsizetype after = SkipSpace(s, k);
            if (k > nameStart && after < s.size() && (s[after] == u'=' || s[after] == u':'))
                return j;
            if (k == nameStart && after < s.size() && stops.contains(s[after]))
                return j;
        }
    }
    qsizetype end = s.size();
    while (end > i && (s[end - 1] == u' ' || s[end - 1] == u'\t'))
        --end;
    return end;
}

struct Span {
    qsizetype from, to;
};

QString Apply(QStringView s, std::vector<Span> spans)
{
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
    QString out;
    out.reserve(s.size());
    qsizetype pos = 0;
    for (const Span& sp : spans) {
        if (sp.from < pos)
            continue;
        out += s.mid(pos, sp.from - pos);
        out += QLatin1String("***");
        pos = sp.to;
    }
    out += s.mid(pos);
    return out;
}

// The value after position i (a literal, a bind variable or a bare word): where it lies.
// A bind variable is named in binds instead.
bool ValueAt(QStringView s, qsizetype i, Span& span, QStringList& binds)
{
    i = SkipSpace(s, i);
    if (const qsizetype q = QuoteAt(s, i)) {
        span = {i + q, LiteralEnd(s, i, q)};
        return true;
    }
    if (i < s.size() && s[i] == u':' && i + 1 < s.size() && IsIdentChar(s[i + 1])) {
        qsizetype j = i + 1;
        while (j < s.size() && IsIdentChar(s[j]))
            ++j;
        binds << s.mid(i + 1, j - i - 1).toString().toLower();
        return false;
    }
    span = {i, BareEnd(s, i)};
    return span.to > span.from;
}

// name=value, name = 'value', 'name' = 'value', "name":"value", name := 'value': the value
// of a secret name. Scanning goes on right after each '=', so a pair inside another pair's
// value is found too.
void PairSpans(QStringView s, std::vector<Span>& spans, QStringList& binds)
{
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (!IsIdentChar(s[i]) || (i > 0 && IsIdentChar(s[i - 1])))
            continue;
        qsizetype j = i;
        while (j < n && IsIdentChar(s[j]))
            ++j;
        const QStringView name = s.mid(i, j - i);
        qsizetype k = j + QuoteAt(s, j);
        k = SkipSpace(s, k);
        if (k >= n || (s[k] != u'=' && s[k] != u':')) {
            i = j - 1;
            continue;
        }
        if (s[k] == u':' && k + 1 < n && s[k + 1] == u'=')
            ++k;
        if (k + 1 < n && s[k + 1] == u'=')  // "==" compares
            ++k;
        Span span{};
        if (Journal::IsSecretName(name) && ValueAt(s, k + 1, span, binds))
            spans.push_back(span);
        i = k;
    }
}

// insert into t (a, vc_password) values ('x', 'y'): the values of secret columns.
void InsertSpans(QStringView s, std::vector<Span>& spans, QStringList& binds)
{
    static const QRegularExpression insert(QStringLiteral("insert\\s+into\\s+[\\w.\"]+\\s*\\(([^()]*)\\)\\s*values\\s*\\("),
                                           QRegularExpression::CaseInsensitiveOption);
    auto it = insert.globalMatch(s);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QList<bool> secret;
        for (QStringView col : m.capturedView(1).split(u','))
            secret << Journal::IsSecretName(col.trimmed());
        qsizetype i = m.capturedEnd(0);
        for (int v = 0; v < secret.size() && i < s.size(); ++v) {
            i = SkipSpace(s, i);
            qsizetype end = i;
            int depth = 0;
            Span span{};
            if (const qsizetype q = QuoteAt(s, i)) {
                span = {i + q, LiteralEnd(s, i, q)};
                end = span.to + q;
            } else {
                while (end < s.size() && (depth > 0 || (s[end] != u',' && s[end] != u')'))) {
                    if (const qsizetype q2 = QuoteAt(s, end)) {
                        end = LiteralEnd(s, end, q2) + q2;
                        continue;
                    }
                    depth += s[end] == u'(' ? 1 : s[end] == u')' ? -1 : 0;
                    ++end;
                }
                span = {i, end};
                if (s.mid(i, end - i).trimmed().startsWith(u':')) {
                    QStringList dummy;
                    ValueAt(s, i, span, binds);
                    span = {i, i};
                }
            }
            if (secret[v] && span.to > span.from)
                spans.push_back(span);
            end = SkipSpace(s, end);
            if (end < s.size() && s[end] == u',')
                ++end;
            i = end;
        }
    }
}

// <QueryParam Name="vc_password" Value="..."/>: the Value of an element named by a secret
// name, or by a bind variable that a secret column takes.
void AttributeSpans(QStringView s, const QStringList& binds, std::vector<Span>& spans)
{
    static const QRegularExpression element(QStringLiteral("<[A-Za-z_][^<>]*>"));
    static const QRegularExpression attr(QStringLiteral("([A-Za-z_][\\w.-]*)\\s*=\\s*(\"([^\"]*)\"|'([^']*)')"));
    auto it = element.globalMatch(s);
    while (it.hasNext()) {
        const QRegularExpressionMatch e = it.next();
        const QStringView tag = e.capturedView(0);
        bool named = false;
        std::vector<Span> values;
        auto a = attr.globalMatch(tag);
        while (a.hasNext()) {
            const QRegularExpressionMatch m = a.next();
            const int g = m.capturedStart(3) >= 0 ? 3 : 4;
            const QStringView key = m.capturedView(1);
            const QStringView value = m.capturedView(g);
            if (key.compare(u"Name", Qt::CaseInsensitive) == 0)
                named = Journal::IsSecretName(value) || binds.contains(value.toString().toLower());
            else if (key.compare(u"Value", Qt::CaseInsensitive) == 0)
                values.push_back({e.capturedStart(0) + m.capturedStart(g), e.capturedStart(0) + m.capturedEnd(g)});
        }
        if (named)
            for (const Span& v : values)
                spans.push_back(v);
    }
}

// True when a word of s is a secret name.
bool NamesSecret(QStringView s)
{
    static const QRegularExpression word(QStringLiteral("[\\w\\x{4e00}-\\x{9fff}]+"));
    auto it = word.globalMatch(s);
    while (it.hasNext())
        if (Journal::IsSecretName(it.next().capturedView()))
            return true;
    return false;
}

// A statement or packet that names a secret may carry it anywhere (a second VALUES row,
// in (...), like, decode, a select list): every SQL literal and every parameter value.
void EveryLiteralSpan(QStringView s, std::vector<Span>& spans)
{
    for (qsizetype i = 0; i < s.size();) {
        const bool sqlQuote = s[i] == u'\'' || s.mid(i, 6).compare(u"&apos;", Qt::CaseInsensitive) == 0 ||
                              s.mid(i, 5).compare(u"&#39;", Qt::CaseInsensitive) == 0;
        if (!sqlQuote) {
            ++i;
            continue;
        }
        const qsizetype q = QuoteAt(s, i);
        const qsizetype end = LiteralEnd(s, i, q);
        spans.push_back({i + q, end});
        i = end + q;
    }
    static const QRegularExpression value(QStringLiteral("\\bValue\\s*=\\s*\"([^\"]*)\"|<Value>(.*?)</Value>"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    auto it = value.globalMatch(s);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const int g = m.capturedStart(1) >= 0 ? 1 : 2;
        spans.push_back({m.capturedStart(g), m.capturedEnd(g)});
    }
}

}  // namespace

QString Journal::MaskSecrets(const QString& text)
{
    const QString tags = MaskTags(text, 0);
    std::vector<Span> spans;
    QStringList binds;
    PairSpans(tags, spans, binds);
    InsertSpans(tags, spans, binds);
    AttributeSpans(tags, binds, spans);
    if (NamesSecret(tags))
        EveryLiteralSpan(tags, spans);
    return Apply(tags, std::move(spans));
}

QString Journal::Brief(const QString& text)
{
    QString t = MaskSecrets(text.left(kMaskedBytes));
    if (t.size() > kShownChars)
        t = t.left(kShownChars) + QStringLiteral("...");
    return t;
}

QString Journal::Describe(const QByteArray& bufferType, const QByteArray& data)
{
    if (bufferType == "STRING") {
        // Only the start is ever shown; masking a huge request whole would cost for nothing.
        return Brief(GbkDecode(data.left(kMaskedBytes)));
    }
    if (data.isEmpty())
        return {};
    const auto opaque = [&] {
        // A station sends the same few sizes again and again: the last text is shared.
        thread_local qsizetype lastSize = -1;
        thread_local QString lastText;
        if (data.size() != lastSize) {
            char text[32];
            const int n = std::snprintf(text, sizeof text, "<%lld bytes>", static_cast<long long>(data.size()));
            lastText = QString::fromLatin1(text, n);
            lastSize = data.size();
        }
        return lastText;
    };
    // Most calls carry plain bytes: no copy of them is made to find that out.
    if (!TBiz2Unpacker::MayHoldDatasets(data.constData(), data.size()))
        return opaque();
    // A packed record shows its fields and first rows; secret fields are masked.
    TBiz2Unpacker record;
    record.Open(data);
    if (record.GetDatasetCount() == 0)
        return opaque();
    QString out;
    for (int d = 0; d < record.GetDatasetCount() && out.size() < kShownChars; ++d) {
        record.SelectDataset(d);
        out += QLatin1Char('[') + record.GetDatasetName() + QLatin1Char(']');
        for (int row = 0; !record.IsEOF() && row < 20 && out.size() < kShownChars; ++row, record.Next()) {
            out += QLatin1Char('{');
            for (int f = 0; f < record.GetFieldCount(); ++f) {
                TBizField* field = record.FindField(f);
                const QString name = field->GetName();
                out += (f ? QStringLiteral(",") : QString()) + name + QLatin1Char('=') +
                       (IsSecretName(name) ? QStringLiteral("***") : field->AsString());
            }
            out += QLatin1Char('}');
        }
    }
    if (out.size() > kShownChars)
        out = out.left(kShownChars) + QStringLiteral("...");
    return out;
}

QString Journal::Line(const JournalEntry& e, bool withRequest)
{
    QString line = QStringLiteral("%1 conn=%2 user=%3 svc=%4 %5 %6B %7 %8us")
                       .arg(e.time.toString(Qt::ISODateWithMs))
                       .arg(e.connectionId)
                       .arg(e.user.isEmpty() ? QStringLiteral("-") : e.user, e.service,
                            e.bufferType.isEmpty() ? QStringLiteral("-") : QString::fromLatin1(e.bufferType))
                       .arg(e.requestBytes)
                       .arg(e.outcome)
                       .arg(e.micros);
    if (withRequest && !e.request.isEmpty()) {
        QString r = e.request;
        r.replace(QLatin1Char('\n'), QLatin1String("\\n")).replace(QLatin1Char('\r'), QLatin1String("\\r"));
        line += QLatin1Char(' ') + r;
    }
    return line;
}

void Journal::record(JournalEntry entry)
{
    // Whatever made the line (a call, an ignored command, a push), a station's body is shown
    // by its start only.
    if (entry.request.size() > kShownChars + 3)
        entry.request = entry.request.left(kShownChars) + QStringLiteral("...");
    if (!writing_.load(std::memory_order_relaxed)) {
        const uint64_t t = ticket_.fetch_add(1, std::memory_order_relaxed);
        Slot& slot = claim(t, false);
        slot.entry = std::move(entry);
        slot.seq.store(t + 1, std::memory_order_release);
        // Now and then the writer itself keeps the kept entries current; it never waits for a reader.
        thread_local int sinceTake = 0;
        if (++sinceTake >= kTakeEvery && mutex_.try_lock()) {
            sinceTake = 0;
            take(false);
            mutex_.unlock();
        }
        return;
    }
    // Lines go out in the order of the entries.
    std::lock_guard lock(mutex_);
    if (echo_)
        std::fprintf(stderr, "%s\n", Line(entry, false).toUtf8().constData());
    if (file_.isOpen()) {
        file_.write(Line(entry, true).toUtf8() + '\n');
        file_.flush();
    }
    const uint64_t t = ticket_.fetch_add(1, std::memory_order_relaxed);
    Slot& slot = claim(t, true);
    slot.entry = std::move(entry);
    slot.seq.store(t + 1, std::memory_order_release);
    take(false);
}

Journal::Slot& Journal::claim(uint64_t t, bool locked)
{
    Slot& slot = slots_[t % kRing];
    // Taken but not yet given back only when the ring is full of entries nobody took: take
    // them, which pushes the oldest kept one out. A writer that holds a ticket before ours
    // fills its slot without waiting for ours, so this ends.
    while (slot.seq.load(std::memory_order_acquire) != t) {
        if (locked) {
            take(false);
        } else if (mutex_.try_lock()) {
            take(false);
            mutex_.unlock();
        }
        if (slot.seq.load(std::memory_order_acquire) != t)
            std::this_thread::yield();
    }
    return slot;
}

void Journal::take(bool complete) const
{
    const uint64_t last = complete ? ticket_.load(std::memory_order_acquire) : 0;
    while (!complete || taken_ < last) {
        if (slots_[taken_ % kRing].seq.load(std::memory_order_acquire) != taken_ + 1) {
            if (!complete)
                return;
            // Its ticket is given but the slot not filled yet: its writer is between two steps.
            std::this_thread::yield();
            continue;
        }
        ++taken_;
        if (taken_ - kept_ > kKeptEntries) {
            slots_[kept_ % kRing].seq.store(kept_ + kRing, std::memory_order_release);
            ++kept_;
        }
    }
}

QList<JournalEntry> Journal::entries() const
{
    std::lock_guard lock(mutex_);
    take(true);
    QList<JournalEntry> out;
    out.reserve(qsizetype(taken_ - kept_));
    for (uint64_t t = kept_; t < taken_; ++t)
        out.push_back(slots_[t % kRing].entry);
    return out;
}

void Journal::clear()
{
    std::lock_guard lock(mutex_);
    take(true);
    for (; kept_ < taken_; ++kept_) {
        Slot& slot = slots_[kept_ % kRing];
        slot.entry = JournalEntry{};
        slot.seq.store(kept_ + kRing, std::memory_order_release);
    }
}
