/*
 * Shows one futures contract's live quote in a dock, either as a full layout or as a compact one
 * whose labels mirror the full layout's. Choosing a contract blanks the form and starts a
 * background fetch, whose result is posted back to the user-interface thread and taken only if it
 * belongs to the latest choice. A good snapshot fills the cache and subscribes to pushes. The push
 * callback only filters records and queues them under a lock; a timer empties that queue, merges
 * the newest record into the cache and redraws. Order tickets can read the same quote
 * synchronously and write figures of their own into the numbered rows.
 */
#include "futures/services/frmfuturetrendform.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "futures/services/futurepublic.h"
#include "futures/services/markettime.h"
#include "quotes/hqinterface.h"
#include "quotes/hqpacket.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace futures {

namespace {

// Slots that carry prices in thousandths. The slots left out, such as 4 (total volume), 5 (open
// interest), 7 and 9 (book volumes), are plain counts and must not be scaled.
constexpr int kPriceIndexes[] = {0, 1, 2, 3, 6, 8, 10, 11, 12, 13, 14, 15, 16, 22, 23};

const QString kDash = QStringLiteral("——");

// Equal values get the neutral colour, so callers pass (0, 0) for a figure that should never turn
// red or green, and (change, 0) to colour by sign. Lite picks brighter shades.
QColor Against(double Value, double Reference, bool Lite)
{
    if (Value > Reference)
        return Lite ? QColor(255, 51, 51) : QColor(Qt::red);
    if (Value < Reference)
        return Lite ? QColor(45, 255, 45) : QColor(80, 255, 80);
    return Lite ? QColor(Qt::white) : QColor(Qt::lightGray);
}

// Null is accepted because many labels come from lookups by name or caption that may find nothing.
// The colour goes into the palette, not a style sheet, since DrawLite reads it back from there.
void Paint(QLabel* l, const QString& text, const QColor& colour)
{
    if (!l)
        return;
    l->setText(text);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
}

QString Fixed(double v, int decimals)
{
    return QString::number(v, 'f', decimals);
}

// The store is keyed by the internal contract code, so the market's code is translated first. An
// unknown contract and one without a status both give an empty string.
QString ContractStatus(const QString& Market, const QString& Code)
{
    QString inter;
    FindContractCode(Code, Market, inter);
    if (inter.isEmpty())
        return QString();
    TMemStoreRef<IFuturesInfo> infos("FuturesInfo");
    const RFuturesinfo* f = infos->GetFutures(inter);
    return f && f->Status ? GbkDecode(QByteArrayView(f->Status)) : QString();
}

}  // namespace

// Returns false with Quote untouched when there is no reply to read. On success prices are in full
// units: a raw 3512000 becomes 3512.0.
bool ReadFutureQuote(const TAutoPushHQ& Reply, TFutureQuote& Quote)
{
    if (!Reply.HasReply() || !Reply.Payload())
        return false;
    // The 24 values are 32-bit and contiguous from offset 36, so slot 10 is read at 76 and slot 23
    // at 128.
    for (int i = 0; i < 24; ++i)
        Quote[size_t(i)] = Reply.PayloadU32(36 + 4 * size_t(i));
    for (int i : kPriceIndexes)
        Quote[size_t(i)] /= 1000.0;
    // Without a latest price the previous settlement in slot 10 stands in for it. Slot 3 stays 0
    // only when slot 10 is 0 too.
    if (Quote[3] == 0)
        Quote[3] = Quote[10];
    return true;
}

// A UnitKind other than 1 or 2 leaves Text as the caller passed it.
void SetUnits(int UnitKind, QString& Text, double Value)
{
    // The length of the truncated number picks the unit: 1234 stays "1234", 12345 has five digits
    // and becomes "1.23万", and 100000000 has nine and becomes "1.00亿".
    if (UnitKind == 1) {
        const QString whole = QString::number(std::trunc(Value), 'f', 0);
        if (whole.size() <= 4)
            Text = whole;
        else if (whole.size() <= 8)
            Text = Fixed(Value / 10000, 2) + QStringLiteral("万");
        else
            Text = Fixed(Value / 100000000, 2) + QStringLiteral("亿");
    } else if (UnitKind == 2) {
        // "0,000.00": thousands separators, two decimals, at least four integer digits.
        const bool negative = Value < 0;
        // The sign is taken off first so that padding and separators work on digits alone: 12.5
        // gives "0,012.50".
        QString digits = QString::number(std::fabs(Value), 'f', 2);
        QString whole = digits.section(QLatin1Char('.'), 0, 0), frac = digits.section(QLatin1Char('.'), 1);
        whole = whole.rightJustified(4, QLatin1Char('0'));
        // Working from the right keeps the positions still to come valid: 1234567 gets a comma at
        // 4, then at 1, and reads "1,234,567".
        for (int at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, QLatin1Char(','));
        Text = (negative ? QStringLiteral("-") : QString()) + whole + QLatin1Char('.') + frac;
    }
}

// ---- the push queue and its callback ---------------------------------------------------

struct TfrmFutureTrendForm::TQueue {
    // Guards both open and items, which the callback and the form share.
    std::mutex lock;
    bool open = true;  // false once the form went: late pushes are freed, never queued
    std::vector<std::unique_ptr<TAutoPushHQ>> items;
};

// Reaches the form only through the shared queue and never touches a widget, so it makes no demand
// on the thread the pushes arrive on.
class TfrmFutureTrendForm::TCallBack final : public IHqCallBack {
public:
    explicit TCallBack(std::shared_ptr<TQueue> queue) : queue_(std::move(queue)) { }
    std::int32_t QueryInterface(const void*, void** object) override
    {
        if (object)
            *object = this;
        return 0;
    }
    // The count is kept for the interface's sake only. Reaching zero deletes nothing, because the
    // form's callback_ pointer owns the object.
    std::uint32_t AddRef() override { return ++refs_; }
    std::uint32_t Release() override { return --refs_; }
    // The reply buffer belongs to this method once it is called. Each exit with a non-null reply
    // must either free it or have handed it to a record, and never both.
    void OnHqData(std::int32_t, std::int32_t, void* reply, std::int32_t length) override
    {
        if (!reply)
            return;
        if (length <= 0) {
            HqFreeBuffer(reply);
            return;
        }
        // Records of other types are dropped before any parsing. ApplyQueued checks for the same
        // two types, so a change here must be made there as well.
        const int type = GetHqReplyType(reply);
        if (type != 2561 && type != 513) {
            HqFreeBuffer(reply);
            return;
        }
        // From AssignReply on the record owns the buffer, so HqFreeBuffer must not be called on
        // the paths below.
        auto record = std::make_unique<TAutoPushHQ>();
        if (!record->AssignReply(reply, length) || record->Kind() != hskFutures)
            return;  // the record gives the reply back
        // open is tested under the lock the destructor takes to clear it. A push therefore either
        // lands before the final clear or is dropped along with its record.
        std::lock_guard l(queue_->lock);
        if (queue_->open)
            queue_->items.push_back(std::move(record));
    }
    void OnHqNotify(std::int32_t) override { }
    void OnHqConnect() override { }
    void OnHqDisconnect() override { }

private:
    std::shared_ptr<TQueue> queue_;
    std::atomic<std::uint32_t> refs_{1};
};

// What the fetch task builds on its own, handed over whole.
struct TfrmFutureTrendForm::TFetch {
    // The value of fetchId_ when the fetch began. ApplyFetch compares the two and drops the result
    // of an earlier choice.
    int id = 0;
    QString market, code;
    // Turns null when the form is destroyed. It is tested only on the user-interface thread, where
    // the form lives.
    QPointer<TfrmFutureTrendForm> form;
    TFutureQuote quote{};
    bool ok = false;
    bool withTrades = false;  // the quote source sends recent trades: they must come too
    bool tradesOk = false;
    TLimitArrayStack trades{4};
    // Stays 0 unless GetLimitTick accepts the newest trade as belonging to the session so far.
    double curVolume = 0;
};

// ---- the form --------------------------------------------------------------------------

TfrmFutureTrendForm::TfrmFutureTrendForm(QWidget* parent)
    : TfrmBaseDock(parent), queue_(std::make_shared<TQueue>()), callback_(std::make_unique<TCallBack>(queue_))
{
    setObjectName(QStringLiteral("frmFutureTrendForm"));
    BuildUi();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Pushes are gathered for up to about a tenth of a second and drawn once, however many arrive
    // in between.
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &TfrmFutureTrendForm::ApplyQueued);
    Timer1->start();
    // Has to follow BuildUi, since it paints labels that must already exist.
    Reset();
}

TfrmFutureTrendForm::~TfrmFutureTrendForm()
{
    // Unsubscribe first, then close the queue, so a push already on its way is freed.
    if (subscribed_) {
        try {
            HqUnSubAutoPush(market_, code_, callback_.get());
        } catch (const KwError&) {
            // No quote library: nothing was subscribed.
        }
    }
    std::lock_guard l(queue_->lock);
    queue_->open = false;
    queue_->items.clear();
}

// Builds both layouts once; SetLiteMode later only switches visibility. The full layout comes
// first because BuildLite pairs its labels with labels already stored in values_.
void TfrmFutureTrendForm::BuildUi()
{
    auto* root = new QVBoxLayout(Client());
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto black = [](QWidget* w) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, Qt::black);
        w->setPalette(p);
        w->setAutoFillBackground(true);
    };
    // The object names matter: SetInfoLabelItem and ClearTrend find labels by them, and DrawLite
    // derives a caption from them.
    auto label = [this](QWidget* owner, const QString& name, const QString& text, const QColor& colour) {
        auto* l = new QLabel(text, owner);
        l->setObjectName(name);
        Paint(l, text, colour);
        return l;
    };
    Panel8 = new QWidget(Client());
    Panel8->setObjectName(QStringLiteral("Panel8"));
    Panel8->setFixedHeight(33);
    black(Panel8);
    auto* title = new QHBoxLayout(Panel8);
    // Blank until a contract is shown.
    Lbl_ReportCode = label(Panel8, QStringLiteral("Lbl_ReportCode"), QString(), Qt::yellow);
    Lbl_ReportName = label(Panel8, QStringLiteral("Lbl_ReportName"), QString(), Qt::yellow);
    title->addWidget(Lbl_ReportCode);
    title->addWidget(Lbl_ReportName);
    root->addWidget(Panel8);

    // A panel shorter than its rows scrolls them: squeezed, the trade table was a strip.
    scrPanel13_ = new QScrollArea(Client());
    scrPanel13_->setObjectName(QStringLiteral("scrPanel13"));
    scrPanel13_->setFrameShape(QFrame::NoFrame);
    scrPanel13_->setWidgetResizable(true);
    scrPanel13_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    black(scrPanel13_);
    // Created without a parent; setWidget further down hands it to the scroll area, which then
    // owns it.
    Panel13 = new QWidget;
    Panel13->setObjectName(QStringLiteral("Panel13"));
    black(Panel13);
    auto* body = new QVBoxLayout(Panel13);
    body->setContentsMargins(2, 2, 2, 2);
    Panel12 = new QWidget(Panel13);
    Panel12->setObjectName(QStringLiteral("Panel12"));
    Panel12->setFixedHeight(240);
    auto* book = new QGridLayout(Panel12);
    book->setVerticalSpacing(1);
    lblSell1 = label(Panel12, QStringLiteral("lblSell1"), QStringLiteral("卖价"), Qt::lightGray);
    Lab_SellP1 = label(Panel12, QStringLiteral("Lab_SellP1"), kDash, Qt::lightGray);
    Lab_SellC1 = label(Panel12, QStringLiteral("Lab_SellC1"), kDash, Qt::yellow);
    lblBuy1 = label(Panel12, QStringLiteral("lblBuy1"), QStringLiteral("买价"), Qt::lightGray);
    Lab_BuyP1 = label(Panel12, QStringLiteral("Lab_BuyP1"), kDash, Qt::lightGray);
    Lab_BuyC1 = label(Panel12, QStringLiteral("Lab_BuyC1"), kDash, Qt::yellow);
    book->addWidget(lblSell1, 0, 0);
    book->addWidget(Lab_SellP1, 0, 1);
    book->addWidget(Lab_SellC1, 0, 2);
    book->addWidget(lblBuy1, 1, 0);
    book->addWidget(Lab_BuyP1, 1, 1);
    book->addWidget(Lab_BuyC1, 1, 2);
    // The labels Reset puts back to dashes. Captions stay out of it, or a reset would wipe them.
    quoteLabels_ = {Lab_SellP1, Lab_SellC1, Lab_BuyP1, Lab_BuyC1};
    const char* const figures[] = {"最新", "涨跌", "涨幅", "现量", "总量", "均价", "开盘",
                                   "最高", "最低", "仓差", "振幅", "昨结", "持仓", "结算"};
    int row = 2;
    for (const char* f : figures) {
        const QString caption = QString::fromUtf8(f);
        book->addWidget(label(Panel12, QString(), caption, Qt::lightGray), row, 0);
        QLabel* v = label(Panel12, QStringLiteral("Lab_") + caption, kDash, Qt::lightGray);
        book->addWidget(v, row++, 1, 1, 2);
        // Draw finds a value label by this caption text. A caption spelled differently there
        // yields null, which Paint ignores, so the figure would silently stay a dash.
        values_.insert(caption, v);
        quoteLabels_.push_back(v);
    }
    body->addWidget(Panel12);

    Panel2 = new QWidget(Panel13);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* lower = new QGridLayout(Panel2);
    lower->setVerticalSpacing(1);
    row = 0;
    const auto named = [&](const char* f) {
        const QString caption = QString::fromUtf8(f);
        lower->addWidget(label(Panel2, QString(), caption, Qt::lightGray), row, 0);
        QLabel* v = label(Panel2, QStringLiteral("Lab_") + caption, kDash, Qt::lightGray);
        lower->addWidget(v, row++, 1, 1, 3);
        values_.insert(caption, v);
        quoteLabels_.push_back(v);
    };
    named("涨停");
    named("跌停");
    // Rows 3 to 16 belong to whoever calls SetInfoLabelItem. They are left out of quoteLabels_, so
    // Reset keeps their content and only ClearTrend blanks them.
    for (int n = 3; n <= 16; ++n) {
        lower->addWidget(label(Panel2, QStringLiteral("Lbl_Cap%1").arg(n), kDash, Qt::lightGray), row, 0);
        lower->addWidget(label(Panel2, QStringLiteral("Lbl_Value%1").arg(n), kDash, Qt::lightGray), row++, 1, 1, 3);
    }
    named("昨收");
    named("每手");
    pnlTrade = new QWidget(Panel2);
    pnlTrade->setObjectName(QStringLiteral("pnlTrade"));
    auto* trades = new QGridLayout(pnlTrade);
    trades->setContentsMargins(0, 2, 0, 0);
    trades->setVerticalSpacing(1);
    const char* const titles[] = {"时间", "价格", "现量", "增仓"};
    for (int c = 0; c < 4; ++c)
        trades->addWidget(
            label(pnlTrade, QStringLiteral("lblTradeTitle%1").arg(c), QString::fromUtf8(titles[c]), Qt::lightGray), 0, c);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            // Trade r sits in grid row r + 1, below the titles. Column 2, the volume, is the
            // yellow one.
            tradeRows_[size_t(r)][size_t(c)] = label(pnlTrade, QStringLiteral("lblTrade%1_%2").arg(r).arg(c), QString(),
                                                     c == 2 ? Qt::yellow : Qt::lightGray);
            trades->addWidget(tradeRows_[size_t(r)][size_t(c)], r + 1, c);
        }
    lower->addWidget(pnlTrade, row, 0, 1, 4);
    body->addWidget(Panel2);
    body->addStretch();
    scrPanel13_->setWidget(Panel13);
    root->addWidget(scrPanel13_, 1);

    pnlLite = new QWidget(Client());
    pnlLite->setObjectName(QStringLiteral("pnlLite"));
    black(pnlLite);
    pnlLite->hide();
    root->addWidget(pnlLite, 1);
    BuildLite(label);

    // Labels have no click signal, so presses are caught by the form's event filter. Prices and
    // volumes of both layouts are watched, and so is the "卖价" caption.
    for (QLabel* l : {Lab_SellP1, Lab_SellC1, Lab_BuyP1, Lab_BuyC1, lblSell1, liteSellP_, liteSellC_, liteBuyP_, liteBuyC_})
        l->installEventFilter(this);
    pnlLite->installEventFilter(this);
}

void TfrmFutureTrendForm::BuildLite(
    const std::function<QLabel*(QWidget*, const QString&, const QString&, const QColor&)>& Label)
{
    // The compact layout: title, the headline figures, the book, one row per figure and the
    // five rows of the tickets' figures. Each value is the twin of a value of the full layout.
    const auto twin = [&](const QString& Name, QLabel* Of) {
        QLabel* l = Label(pnlLite, Name, kDash, Qt::white);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The pair is what DrawLite copies along, from the full label to the compact one.
        liteTwins_.push_back({Of, l});
        return l;
    };
    lbl_Lite_ReportTitle = Label(pnlLite, QStringLiteral("lbl_Lite_ReportTitle"), QString(), Qt::yellow);
    lbl_Lite_ReportName = Label(pnlLite, QStringLiteral("lbl_Lite_ReportName"), QString(), Qt::yellow);
    lbl_Lite_ReportCode = Label(pnlLite, QStringLiteral("lbl_Lite_ReportCode"), QString(), Qt::yellow);
    lbl_Lite_ReportName->hide();  // the title shows both
    lbl_Lite_ReportCode->hide();
    for (const char* f : {"最新", "涨跌", "涨幅"}) {
        const QString caption = QString::fromUtf8(f);
        liteHead_.push_back(twin(QStringLiteral("lbl_Lite_") + caption, values_.value(caption)));
    }
    const auto row = [&](QLabel* Caption, std::initializer_list<QLabel*> Values) {
        liteRows_.push_back({Caption, std::vector<QLabel*>(Values)});
    };
    QLabel* sell = Label(pnlLite, QStringLiteral("lbl_Lite_Sell"), QStringLiteral("卖"), Qt::lightGray);
    liteSellP_ = twin(QStringLiteral("lbl_Lite_SellP1"), Lab_SellP1);
    liteSellC_ = twin(QStringLiteral("lbl_Lite_SellC1"), Lab_SellC1);
    row(sell, {liteSellP_, liteSellC_});
    QLabel* buy = Label(pnlLite, QStringLiteral("lbl_Lite_Buy"), QStringLiteral("买"), Qt::lightGray);
    liteBuyP_ = twin(QStringLiteral("lbl_Lite_BuyP1"), Lab_BuyP1);
    liteBuyC_ = twin(QStringLiteral("lbl_Lite_BuyC1"), Lab_BuyC1);
    row(buy, {liteBuyP_, liteBuyC_});
    for (const char* f : {"最高", "最低", "均价", "现量", "总量", "持仓", "仓差", "昨结", "结算", "涨停", "跌停", "昨收"}) {
        const QString caption = QString::fromUtf8(f);
        row(Label(pnlLite, QString(), caption, Qt::lightGray),
            {twin(QStringLiteral("lbl_Lite_") + caption, values_.value(caption))});
    }
    // 14 at this point: two book rows and twelve figures. LayoutLite draws the second separator
    // above this row.
    liteFirstInfo_ = int(liteRows_.size());
    // Each pair is a caption number and a value number, and they can differ. In the 9/10 row
    // SetInfoLabelItem reaches the caption with N = 9 and the value with N = 10.
    for (const auto& [cap, val] :
         {std::pair{17, 17}, std::pair{9, 10}, std::pair{11, 12}, std::pair{15, 15}, std::pair{16, 16}}) {
        QLabel* c = Label(pnlLite, QStringLiteral("lblLbl_Lite_Cap%1").arg(cap), QString(), Qt::lightGray);
        QLabel* v = Label(pnlLite, QStringLiteral("lblLbl_Lite_Value%1").arg(val), kDash, Qt::lightGray);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        liteInfo_.push_back(c);
        liteInfo_.push_back(v);
        row(c, {v});
    }
    for (int i = 0; i < 2; ++i) {
        auto* line = new QFrame(pnlLite);
        line->setFrameShape(QFrame::HLine);
        line->setStyleSheet(QStringLiteral("color: #808080"));
        liteLines_[size_t(i)] = line;
    }
}

// Places the compact labels by hand, as pnlLite has no layout manager. It must therefore run again
// on each resize, on a mode switch and when the form is shown. Outside the compact mode it does
// nothing.
void TfrmFutureTrendForm::LayoutLite()
{
    if (!lite_)
        return;
    const int width = pnlLite->width();
    int top = 4;
    lbl_Lite_ReportTitle->setGeometry(4, top, width - 8, 18);
    top += 20;
    // At a width of 200 each third is 64 pixels, so the three headline figures start at 4, 68 and
    // 132 and are 62 wide.
    const int third = (width - 8) / 3;
    for (size_t i = 0; i < liteHead_.size(); ++i)
        liteHead_[i]->setGeometry(4 + int(i) * third, top, third - 2, 18);
    top += 22;
    // One step per row from "卖" down, at least 15 pixels.
    const int step = qMax(15, (pnlLite->height() - top) / 18);
    for (size_t r = 0; r < liteRows_.size(); ++r) {
        const int y = top + int(r) * step;
        const auto& [caption, values] = liteRows_[r];
        caption->setGeometry(4, y, width / 2, step);
        // The last value right-aligned 8 pixels from the edge; a volume beside its price.
        int right = width - 8;
        for (auto it = values.rbegin(); it != values.rend(); ++it) {
            // At a width of 200 a book row gives each value 80 pixels: the volume spans 112 to 192
            // and the price 28 to 108. A single value gets half the width, 92 to 192.
            const int w = values.size() > 1 ? (width - 40) / 2 : width / 2;
            (*it)->setGeometry(right - w, y, w, step);
            right -= w + 4;
        }
    }
    const auto between = [&](int Row) { return top + Row * step; };
    // Row 2 is the first below the two book rows, so this line parts the book from the figures.
    liteLines_[0]->setGeometry(4, between(2), width - 8, 1);
    liteLines_[1]->setGeometry(4, between(liteFirstInfo_) - 1, width - 8, 1);
}

// Copies text and colour from the full layout, which is painted even while hidden. It has to run
// after those labels are up to date.
void TfrmFutureTrendForm::DrawLite()
{
    if (!lite_)
        return;
    static const QStringList yellow = {QStringLiteral("现量"), QStringLiteral("总量"), QStringLiteral("持仓"),
                                       QStringLiteral("仓差"), QStringLiteral("涨停"), QStringLiteral("跌停")};
    for (const auto& [of, lite] : liteTwins_) {
        if (!of)
            continue;
        // Cuts the nine characters of "lbl_Lite_", so "lbl_Lite_现量" gives "现量". Captions in the
        // yellow list keep that colour whatever the full layout uses: the limit prices are
        // coloured against the settlement there, but are yellow here.
        const QString caption = lite->objectName().mid(9);
        Paint(lite, of->text(), yellow.contains(caption) ? QColor(Qt::yellow) : of->palette().color(QPalette::WindowText));
    }
}

// Acts on clicks without consuming them: the event still goes on to the base class, whose answer
// decides.
bool TfrmFutureTrendForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pnlLite && event->type() == QEvent::Resize)
        LayoutLite();
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Lab_SellP1 || watched == Lab_BuyP1 || watched == liteSellP_ || watched == liteBuyP_) {
            // The handler gets the label that was pressed, so in the compact mode it receives the
            // twin and not the full layout's label.
            if (OnPriceLabelClick)
                OnPriceLabelClick(static_cast<QLabel*>(watched));
        } else if (watched == Lab_SellC1 || watched == Lab_BuyC1 || watched == liteSellC_ || watched == liteBuyC_) {
            if (OnAmountLabelClick)
                OnAmountLabelClick(static_cast<QLabel*>(watched));
        } else if (watched == lblSell1 && OnPriceLabelClick && OnAmountLabelClick) {
            // A click on the caption counts as one on the best selling price and then one on its
            // volume, and it needs both handlers to be set.
            OnPriceLabelClick(Lab_SellP1);
            OnAmountLabelClick(Lab_SellC1);
        }
    }
    return TfrmBaseDock::eventFilter(watched, event);
}

// Asked again on each show and each choice of contract. Callers compare the result without regard
// to case.
QString FutureQuoteSource()
{
    return ReadQuoteServerSetting(QStringLiteral("stQH"));
}

void TfrmFutureTrendForm::showEvent(QShowEvent* event)
{
    TfrmBaseDock::showEvent(event);
    const QString source = FutureQuoteSource();
    // lite_ is already true here; the call applies the visibility of the panels again rather than
    // changing the mode.
    if (source.compare(QLatin1String("H5"), Qt::CaseInsensitive) == 0 && lite_)
        SetLiteMode(true);  // the compact panel alone, over the whole form
    // "K52" sends no trades: the trade table goes, whatever the pushes add to the window.
    if (source.compare(QLatin1String("K52"), Qt::CaseInsensitive) == 0)
        pnlTrade->hide();
    LayoutLite();
}

QLabel* TfrmFutureTrendForm::TradeLabel(int Row, int Column) const
{
    return Row >= 0 && Row < 3 && Column >= 0 && Column < 4 ? tradeRows_[size_t(Row)][size_t(Column)] : nullptr;
}

// Drops the subscription and all quote data but keeps market_, code_ and the numbered rows. It
// does not make a running fetch stale; ClearTrend and ResSetTrend advance fetchId_ themselves
// before calling it.
void TfrmFutureTrendForm::Reset()
{
    // Must happen while market_ and code_ still name the subscribed contract. ResSetTrend assigns
    // the new ones only after this.
    if (subscribed_) {
        try {
            HqUnSubAutoPush(market_, code_, callback_.get());
        } catch (const KwError& e) {
            WriteDebugLog(e.message());
        }
        // Cleared even when the call above failed, so the same subscription is not dropped twice.
        subscribed_ = false;
    }
    for (QLabel* l : quoteLabels_)
        Paint(l, kDash, Qt::lightGray);
    Lbl_ReportCode->clear();
    Lbl_ReportName->clear();
    for (const auto& twin : liteTwins_)
        Paint(twin.second, kDash, Qt::white);
    lbl_Lite_ReportName->clear();
    lbl_Lite_ReportCode->clear();
    lbl_Lite_ReportTitle->clear();
    for (auto& r : tradeRows_)
        for (QLabel* l : r)
            l->setVisible(false);
    cache_.fill(0);
    // Tells GetContractQuote that the zeros in the cache are not a quote.
    cached_ = false;
    status_.clear();
    pushed_ = false;
    trades_.Clear();
    // A lastTotal_ of 0 means no total has been seen, so Draw takes the next one as its starting
    // point and not as traded volume.
    curVolume_ = lastTotal_ = 0;
    // Emptied after unsubscribing, so records of the old contract do not wait for the next timer
    // tick.
    std::lock_guard l(queue_->lock);
    queue_->items.clear();
}

void TfrmFutureTrendForm::ClearTrend()
{
    // Makes any running fetch stale, or its result would fill the form again after the clear.
    ++fetchId_;
    Reset();
    for (int n = 3; n <= 16; ++n)
        for (const QString& name : {QStringLiteral("Lbl_Cap%1").arg(n), QStringLiteral("Lbl_Value%1").arg(n)})
            Paint(findChild<QLabel*>(name), kDash, Qt::lightGray);
    for (QLabel* l : liteInfo_)
        Paint(l, kDash, Qt::lightGray);
}

void TfrmFutureTrendForm::SetLiteMode(bool On)
{
    // Set before LayoutLite, which returns at once unless it is true. The twins receive their
    // figures at the next Draw, not here.
    lite_ = On;
    Panel12->setVisible(!On);
    Panel2->setVisible(!On);
    Panel8->setVisible(!On);
    // Its panels hidden, the body would still take half the height from the compact panel.
    scrPanel13_->setVisible(!On);
    pnlLite->setVisible(On);
    LayoutLite();
}

QString TfrmFutureTrendForm::GetAccuracy(const QString& Market, const QString& Code)
{
    QString format;
    futures::GetAccuracy(Market, Code, format);
    return format;
}

void TfrmFutureTrendForm::ResSetTrend(const QString& Market, const QString& Code, const QString& Name, const QString&,
                                      const QString&)
{
    // Any fetch still out is abandoned: only the one started here may change the form.
    const int id = ++fetchId_;
    // An abandoned fetch returns from ApplyFetch before touching this count, so it is started
    // afresh here.
    running_ = 0;
    Reset();
    if (!IsFutureMarket(Market)) {
        WriteDebugLog(QStringLiteral("[ResSetTrend]非期货市场:") + Market);
        return;
    }
    const QString format = GetAccuracy(Market, Code);
    if (format.isEmpty()) {
        WriteDebugLog(QStringLiteral("[ResSetTrend]调用GetAccuracy出错，函数退出..."));
        return;
    }
    // Assumes one digit before the point: "0.00" has four characters and gives 2 decimals, "0.0"
    // gives 1, and "0" gives 0.
    decimals_ = format.contains(QLatin1Char('.')) ? int(format.size() - 2) : 0;
    market_ = Market;
    code_ = Code;
    name_ = Name;
    status_ = ContractStatus(Market, Code);
    Lbl_ReportName->setText(Name);
    Lbl_ReportCode->setText(Code);
    lbl_Lite_ReportName->setText(Name);
    lbl_Lite_ReportCode->setText(QLatin1Char('(') + Code + QLatin1Char(')'));
    lbl_Lite_ReportTitle->setText(Name + QLatin1Char('(') + Code + QLatin1Char(')'));
    LayoutLite();
    // A raw pointer because it passes through the thread call as untyped data. DoThreadTask takes
    // ownership once it runs.
    auto* fetch = new TFetch;
    fetch->id = id;
    fetch->market = Market;
    fetch->code = Code;
    fetch->form = this;
    fetch->withTrades = FutureQuoteSource().compare(QLatin1String("H5"), Qt::CaseInsensitive) == 0;
    ++running_;
    try {
        ExecuteInThread(&TfrmFutureTrendForm::DoThreadTask, fetch, QStringLiteral("FutureTrendFetch"));
    } catch (const KwError& e) {
        // The start failed, so the fetch is still this method's to free. The error goes on to the
        // caller with the method's name in front, and callers must expect KwError.
        delete fetch;
        --running_;
        WriteDebugLog(QStringLiteral("ErrorNO = 2000函数ResSetTrend出错!") + e.message() + QLatin1Char('\n'));
        throw KwError(QStringLiteral("函数ResSetTrend出错!") + e.message() + QLatin1Char('\n'));
    }
}

// Runs off the user-interface thread, so it works on the fetch alone and neither reads nor changes
// the form.
void TfrmFutureTrendForm::DoThreadTask(void* Data, const char16_t*)
{
    std::unique_ptr<TFetch> fetch(static_cast<TFetch*>(Data));
    try {
        if (void* reply = HqQueryRealTime(fetch->market, fetch->code, 5000)) {
            TAutoPushHQ record;
            fetch->ok = record.AssignReply(reply) && ReadFutureQuote(record, fetch->quote);
        }
        // Trades are asked for only after a good quote. If that request throws, ok stays true and
        // tradesOk false, and the result is still delivered.
        if (fetch->ok && fetch->withTrades)
            fetch->tradesOk = GetLimitTick(*fetch);
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("TfrmFutureTrendForm.DoThreadTask出错了") + e.message());
    }
    // The result goes to the user-interface thread whole; the form takes it only when it still
    // stands and this is its latest fetch.
    QPointer<TfrmFutureTrendForm> form = fetch->form;
    // Released to a raw pointer so that the lambda stays copyable. The lambda is queued on the
    // application and not on the form: it then runs even when the form is gone, and the fetch is
    // freed either way.
    TFetch* raw = fetch.release();
    QMetaObject::invokeMethod(
        qApp,
        [form, raw] {
            std::unique_ptr<TFetch> owned(raw);
            if (form)
                form->ApplyFetch(std::move(owned));
        },
        Qt::QueuedConnection);
}

// No reply or an unreadable one gives false, while a readable reply with no ticks counts as
// success. A KwError is logged and passed on to DoThreadTask, which catches it.
bool TfrmFutureTrendForm::GetLimitTick(TFetch& Fetch)
{
    try {
        void* reply = HqQueryLimitTick(Fetch.market, Fetch.code, 5, 5000);
        if (!reply)
            return false;
        TTickHQ ticks;
        if (!ticks.AssignReply(reply))
            return false;
        Fetch.trades.Clear();
        for (int k = 0; k < ticks.GetCount(); ++k) {
            const TTickItem t = ReadTickItem(ticks.GetTickItem(k));
            Fetch.trades.Add(int(t.Minute), int(t.Volume), int(t.Interest), t.Price / 1000.0);
        }
        // A newest trade whose minute lies ahead of the market's present minute is not taken as
        // current. With a trade at index 200 and the market at 30, curVolume stays 0.
        const TLimitTick* newest = Fetch.trades.Get(0);
        if (newest && newest->Time <= CurrentMinuteIndex(Fetch.market))
            Fetch.curVolume = newest->Volume;
        return true;
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("[FutureTrendForm][TfrmFutureTrendForm][GetLimitTick]Msg=") + e.message());
        throw;
    }
}

// Takes a result on the user-interface thread. Subscribing comes after the cache is filled, so the
// first push merges into a complete snapshot.
void TfrmFutureTrendForm::ApplyFetch(std::unique_ptr<TFetch> Fetch)
{
    if (Fetch->id != fetchId_.load())
        return;
    running_ = 0;
    if (!Fetch->ok)
        return;
    // Stored before the trades are checked: even when the panel stays blank for want of trades,
    // GetContractQuote can answer from this snapshot.
    cache_ = Fetch->quote;
    cached_ = true;
    // Without the trades the source owes, the panel stays blank and unsubscribed.
    if (Fetch->withTrades) {
        if (!Fetch->tradesOk)
            return;
        trades_ = Fetch->trades;
        // The last trade's volume stands as the current one: the snapshot's total primes the
        // count the pushes go on from.
        curVolume_ = Fetch->curVolume;
        // With a snapshot total of 12000, the Draw below sees no change and keeps curVolume_; a
        // push with 12015 then shows 15. Left at 0, the first Draw would overwrite the volume with
        // 0.
        lastTotal_ = cache_[4];
    }
    try {
        // A return of 0 counts as subscribed. If the call fails or throws, the snapshot is still
        // drawn, only without updates.
        subscribed_ = HqSubAutoPush(market_, code_, callback_.get()) == 0;
    } catch (const KwError& e) {
        WriteDebugLog(e.message());
    }
    Draw(cache_);
}

int TfrmFutureTrendForm::QueuedCount() const
{
    std::lock_guard l(queue_->lock);
    return int(queue_->items.size());
}

// Draws only the newest queued record. Skipped ones lose no volume, because the quote carries a
// running total: going from 95 to 110 shows 15 whatever lay between.
void TfrmFutureTrendForm::ApplyQueued()
{
    std::vector<std::unique_ptr<TAutoPushHQ>> items;
    {
        // The swap keeps the lock short, so the callback is not held up while the form paints.
        std::lock_guard l(queue_->lock);
        items.swap(queue_->items);
    }
    if (items.empty() || code_.isEmpty())
        return;
    const TAutoPushHQ& newest = *items.back();
    const int type = GetHqReplyType(newest.Reply());
    // The code is checked because a push for an earlier contract can still arrive after the
    // switch.
    if ((type != 2561 && type != 513) || newest.Code().compare(code_, Qt::CaseInsensitive) != 0)
        return;
    TFutureQuote q{};
    if (!ReadFutureQuote(newest, q))
        return;
    // Only slots 0 to 11 are taken from the push; 12 to 23 keep the snapshot's values in the
    // cache.
    std::copy_n(q.begin(), 12, cache_.begin());
    cached_ = true;
    if (q[3] > 0 && q[4] > 0)
        trades_.Add(CurrentMinuteIndex(market_), int(q[4]), int(q[5]), q[3]);
    Draw(q);
    // From here on GetContractQuote answers with the pushed figures.
    pushed_ = true;
}

QString TfrmFutureTrendForm::Price(double Value) const
{
    // A price the quote does not have yet (the day's settlement before the close) reads empty.
    if (Value == 0)
        return QString();
    return Fixed(Value, decimals_);
}

// Paints the full layout from q, whichever layout is visible, and then mirrors it. Nearly every
// price is coloured against R, the previous settlement.
void TfrmFutureTrendForm::Draw(const TFutureQuote& q)
{
    // If slot 10 has no settlement the contract store is asked, and an unknown contract leaves R
    // at 0. The change and the amplitude then read as zero instead of dividing by it.
    double R = q[10];
    if (!(R > 0)) {
        // The contract's previous settlement, not the security's previous close.
        QString inter;
        FindContractCode(code_, market_, inter);
        TMemStoreRef<IFuturesInfo> infos("FuturesInfo");
        const RFuturesinfo* f = inter.isEmpty() ? nullptr : infos->GetFutures(inter);
        R = f ? f->PreSettlePrice : 0;
    }
    const bool lite = lite_;
    auto price = [&](QLabel* l, double v) { Paint(l, Price(v), Against(v, R, lite)); };
    auto value = [&](const char* caption) { return values_.value(QString::fromUtf8(caption)); };
    // The current volume is the growth of the total since the last draw. An unchanged total keeps
    // the earlier figure, and the first total seen only sets the base and shows 0.
    if (lastTotal_ > 0 && lastTotal_ != q[4]) {
        curVolume_ = q[4] - lastTotal_;
        lastTotal_ = q[4];
    } else if (lastTotal_ == 0) {
        curVolume_ = 0;
        lastTotal_ = q[4];
    }
    price(Lab_BuyP1, q[6]);
    Paint(Lab_BuyC1, Fixed(q[7], 0), Qt::yellow);
    price(Lab_SellP1, q[8]);
    Paint(Lab_SellC1, Fixed(q[9], 0), Qt::yellow);
    price(value("最新"), q[3]);
    price(value("开盘"), q[0]);
    // For example, a latest price of 3530 against 3500 gives a change of 30 and 0.86%.
    const double change = q[3] - R;
    if (q[3] == 0 || R == 0) {
        Paint(value("涨跌"), QStringLiteral("0"), Against(0, 0, lite));
        Paint(value("涨幅"), QStringLiteral("0"), Against(0, 0, lite));
    } else {
        Paint(value("涨跌"), Price(change), Against(change, 0, lite));
        Paint(value("涨幅"), Fixed(change / R * 100, 2) + QLatin1Char('%'), Against(change, 0, lite));
    }
    price(value("昨结"), R);
    price(value("均价"), q[22]);
    // A total that went down makes the difference negative; the label then keeps its earlier text.
    if (curVolume_ >= 0)
        Paint(value("现量"), Fixed(curVolume_, 0), Qt::yellow);
    Paint(value("总量"), Fixed(q[4], 0), Qt::yellow);
    price(value("最高"), q[1]);
    price(value("最低"), q[2]);
    Paint(value("持仓"), Fixed(q[5], 0), Qt::yellow);
    // Open interest less the count in slot 18: 120500 against 118000 shows 2500.
    Paint(value("仓差"), Fixed(q[5] - q[18], 0), Qt::yellow);
    // Without a previous settlement anywhere the amplitude has nothing to stand on.
    Paint(value("振幅"), R > 0 ? Fixed((q[1] - q[2]) / R * 100, 2) + QLatin1Char('%') : QStringLiteral("0.00%"),
          Against(0, 0, lite));
    price(value("结算"), q[11]);
    // Each limit is filled in separately from the stock store, so one that came with the quote is
    // kept. A limit that is 0 in both places reads empty.
    double up = q[15], down = q[16];
    if (up == 0 || down == 0) {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        if (const RStockinfo* s = stocks->GetStockByReport(market_, code_)) {
            up = up == 0 ? s->UpLimitPrice : up;
            down = down == 0 ? s->DownLimitPrice : down;
        }
    }
    price(value("涨停"), up);
    price(value("跌停"), down);
    price(value("昨收"), q[23]);
    Paint(value("每手"), Fixed(q[17], 0), Qt::lightGray);
    for (int r = 0; r < 3; ++r) {
        const TLimitTick* t = trades_.Get(r);
        // Rows beyond the trades held are hidden, not left with old text.
        for (QLabel* l : tradeRows_[size_t(r)])
            l->setVisible(t != nullptr);
        if (!t)
            continue;
        Paint(tradeRows_[size_t(r)][0], IndexToTimeText(market_, t->Time), Qt::lightGray);
        price(tradeRows_[size_t(r)][1], t->Price);
        Paint(tradeRows_[size_t(r)][2], QString::number(t->Volume), Qt::yellow);
        Paint(tradeRows_[size_t(r)][3], QString::number(t->InterestDiff), Qt::lightGray);
    }
    // Comes last because the twins copy the finished texts and colours.
    DrawLite();
}

// Answers only for the contract on show: the market must match exactly, the code regardless of
// case. Sources are tried in order: pushed figures, the snapshot, then a direct query. A false
// return leaves Quote zeroed in the early exits and after an exception.
bool TfrmFutureTrendForm::GetContractQuote(const QString& Market, const QString& Code, TFutureQuote& Quote)
{
    Quote.fill(0);
    if (code_.isEmpty() || Market != market_ || Code.compare(code_, Qt::CaseInsensitive) != 0)
        return false;
    // After a push the pushed figures (the first 12) stand.
    if (pushed_) {
        // Slots 12 to 23 stay 0 on this path, so a caller cannot count on the limit prices once a
        // push has come in.
        std::copy_n(cache_.begin(), 12, Quote.begin());
        return true;
    }
    // Stands after the push check, so a contract that is receiving pushes is answered whatever its
    // status says.
    if (status_ == QLatin1String("3"))
        return false;  // an ended contract has no quote to trade on
    // The snapshot when it landed, else the library asked now: the tickets check right after
    // choosing the contract, before the background fetch is back.
    if (cached_) {
        Quote = cache_;
        return true;
    }
    QString format;
    futures::GetAccuracy(market_, code_, format);
    try {
        // Runs on the caller's thread and can hold it while waiting for the reply. The result goes
        // only to the caller; the cache is not filled from it.
        return TakeFutureQuoteReply(HqQueryRealTime(market_, code_, 5000), format, Quote);
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("[TfrmFutureTrendForm][GetContractQuote]") + e.message());
        Quote.fill(0);
        return false;
    }
}

// Writes to the labels of the current mode only, so after a mode switch the rows must be set
// again. A number without a label is skipped: the compact layout has only five of these rows.
void TfrmFutureTrendForm::SetInfoLabelItem(int N, const QString& Caption, int FontKind, const QColor& Colour, int UnitKind,
                                           const QString& Value)
{
    const QString cap = lite_ ? QStringLiteral("lblLbl_Lite_Cap%1").arg(N) : QStringLiteral("Lbl_Cap%1").arg(N);
    const QString val = lite_ ? QStringLiteral("lblLbl_Lite_Value%1").arg(N) : QStringLiteral("Lbl_Value%1").arg(N);
    if (QLabel* c = findChild<QLabel*>(cap))
        c->setText(Caption);
    if (QLabel* v = findChild<QLabel*>(val)) {
        QString text = Value;
        // An empty value stays empty instead of turning into a formatted zero. The text is read
        // with a decimal point whatever the system locale, and text that is no number counts as 0.
        if (UnitKind != 0 && !Value.isEmpty())
            SetUnits(UnitKind, text, QLocale::c().toDouble(Value));
        Paint(v, text, Colour);
        QFont f = v->font();
        f.setFamily(FontKind == 2 ? QStringLiteral("宋体") : QStringLiteral("Arial"));
        v->setFont(f);
    }
}

}  // namespace futures
