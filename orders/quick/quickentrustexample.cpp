/*
 * Runs one quick-trade tile: it shows a scheme with its moving price, sends one order per account
 * on a click and withdraws the scheme's orders on request. Quotes come from a snapshot taken on a
 * pool thread and from pushes on the quote library's thread; both are copied and queued to the
 * user-interface thread, where UpdateQuote decodes them and ShowQuote derives WorkPrice, the price
 * that orders carry. FData, the tile's own copy of the scheme, is the state that the quote, order
 * and deal bar code share. Adding, modifying, hiding and deleting are posted to the host window as
 * messages.
 */
#include "orders/quick/quickentrustexample.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/controls/pngbutton.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/skinresmanager.h"
#include "orders/panes/formmainentrustquery.h"
#include "orders/quick/quickentrust.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrrepo.h"
#include "orders/services/instr/instrsupport.h"
#include "framework/data/common/refnames.h"
#include "orders/services/send/sendentrusts.h"
#include "quotes/hqinterface.h"
#include "quotes/hqpacket.h"

#include <QApplication>
#include <QDateTime>
#include <QFontInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <cmath>
#include <mutex>

namespace orders {

// The quote library's callback of one tile. Pushes arrive on the library's thread: they are
// copied and handed to the user-interface thread, which drops them once the tile is gone.
class THqCallBack final : public IHqCallBack {
public:
    explicit THqCallBack(TfrmQuickEntrustExample* tile) : tile_(tile) { }
    // Offers no further interface: the out pointer is nulled so that a caller can't go on with a
    // stale one, and -1 reports the failure.
    std::int32_t QueryInterface(const void*, void** object) override
    {
        if (object)
            *object = nullptr;
        return -1;
    }
    std::uint32_t AddRef() override { return ++refs_; }
    std::uint32_t Release() override
    {
        // The count is kept in a local because the object's members are gone after delete this.
        const std::uint32_t left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }
    void OnHqData(std::int32_t, std::int32_t, void* reply, std::int32_t length) override
    {
        if (!reply)
            return;
        // The kind is read and the bytes are copied before HqFreeBuffer, since the reply can't be
        // touched afterwards. The buffer is freed ahead of the attached_ test so that a push
        // arriving after Detach doesn't leak it.
        const int kind = GetHqReplyType(reply);
        const QByteArray copy = length > 0 ? QByteArray(static_cast<const char*>(reply), length) : QByteArray();
        HqFreeBuffer(reply);
        // Held while the call is queued, so Detach either waits for this push or stops it. The
        // queued call runs later, without the lock.
        std::lock_guard<std::mutex> lock(mutex_);
        if (!attached_ || copy.isEmpty())
            return;
        QMetaObject::invokeMethod(
            qApp,
            [tile = tile_, kind, copy] {
                if (tile)
                    tile->UpdateQuote(kind, copy);
            },
            Qt::QueuedConnection);
    }
    void OnHqNotify(std::int32_t) override { }
    void OnHqConnect() override { }
    void OnHqDisconnect() override { }
    // After this no push of the library reaches the tile.
    void Detach()
    {
        // A call already in the event queue is not recalled by this; it ends at the null test of
        // its QPointer.
        std::lock_guard<std::mutex> lock(mutex_);
        attached_ = false;
    }

private:
    // Private, so that the object can't be deleted past its reference count or put on the stack;
    // Release is the way to destroy it.
    ~THqCallBack() = default;
    // Turns null when the tile is destroyed. It is followed only inside the queued call, on the
    // user-interface thread, so the tile can't vanish between the test and the use.
    QPointer<TfrmQuickEntrustExample> tile_;
    std::mutex mutex_;
    bool attached_ = true;
    // Starts at 1 for the tile's own reference, which the tile's destructor gives back. If another
    // holder has called AddRef, the object outlives the tile.
    std::atomic<std::uint32_t> refs_{1};
};

namespace {

const QColor kGrey(128, 128, 128);

// For display: 1234.5 becomes "1,234.50". Rounding touches the label text and not WorkPrice, so a
// price of 1.234 shows as 1.23 and is still sent as 1.234.
QString Price(double v)
{
    return FormatFloatMask(v, u"#,##0.00");
}
QString Whole(double v)
{
    return FormatFloatMask(v, u"#,##0");
}

// A null pointer gives an empty string, and the decoded result no longer points into the source
// bytes.
QString Text(const char* gbk)
{
    return gbk ? GbkDecode(gbk) : QString();
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& hint, const QRect& at)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setToolTip(hint);
    l->setGeometry(at);
    return l;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, const QString& hint, const QRect& at)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setGeometry(at);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// A key without a graphic gives a null image, so callers can pass the result on without a test.
QImage SkinImage(const char* key)
{
    const QImage* image = GetSkinGraphic(key);
    return image ? *image : QImage();
}

// The order button, which also answers a double click.
class TQuickOkButton : public TPNGButton {
public:
    using TPNGButton::TPNGButton;
    // Set by setupUi. It runs for the left button, ahead of the base class's own handling; while
    // it is unset a double click goes to the base class alone.
    std::function<void()> OnDoubleClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && OnDoubleClick)
            OnDoubleClick();
        TPNGButton::mouseDoubleClickEvent(e);
    }
};

}  // namespace

// Picks the quoted price that en_price is added to in ShowQuote. Mode "3" takes the last price
// whatever the level is; otherwise levels "1", "2" and "3" take last, bid and ask. With no match
// the base is 0, which makes en_price itself the price.
double SchemaLevelPrice(const TEntrustSchemaData& Data, const TTileQuote& Quote)
{
    if (Data.c_price_mode == u"3")
        return Quote.Last;
    if (Data.c_price_level == u"1")
        return Quote.Last;
    if (Data.c_price_level == u"2")
        return Quote.Bid;
    if (Data.c_price_level == u"3")
        return Quote.Ask;
    return 0;
}

bool SchemaRemindReached(const TEntrustSchemaData& Data, bool Buying, double Price)
{
    return Buying ? Price <= Data.en_remind_price : Price >= Data.en_remind_price;
}

// 300 dealt of 1,000 entrusted gives "30.00%(300/1,000)". Nothing entrusted is handled first,
// since the ratio would divide by zero.
QString DealBarText(double Deal, double Entrust)
{
    if (FloatEqual(Entrust, 0))
        return QStringLiteral("0.00%(") + Whole(Deal) + QLatin1Char('/') + Whole(Entrust) + QLatin1Char(')');
    return FormatFloatMask(Deal / Entrust * 100, u"#,##0.00") + QStringLiteral("%(") + Whole(Deal) + QLatin1Char('/') +
           Whole(Entrust) + QLatin1Char(')');
}

// The 2 pixels taken off are the frame's left and right lines. A bar 260 wide with 300 of 1,000
// dealt fills 0.3 * 258 = 77.4, rounded to 77 pixels.
int DealBarFill(double Deal, double Entrust, int Width)
{
    if (FloatEqual(Entrust, 0))
        return 0;
    return int(std::lround(Deal / Entrust * (Width - 2)));
}

// Counts a fund where its id differs from that of the entry before, so the units of one fund must
// stand together in the list. Funds 1, 1, 2 give 2 accounts and 3 units; the order 1, 2, 1 would
// give 3 accounts.
QString SchemaAccountCountText(const std::vector<TSchemaAccount>& Accounts, bool Unitless)
{
    int funds = 0;
    for (std::size_t i = 0; i < Accounts.size(); ++i)
        if (i == 0 || Accounts[i].FundId != Accounts[i - 1].FundId)
            ++funds;
    if (Unitless)
        return QStringLiteral("共%1个账户").arg(funds);
    return QStringLiteral("共%1个账户/%2个单元").arg(funds).arg(Accounts.size());
}

TfrmQuickEntrustExample::TfrmQuickEntrustExample(TfrmQuickEntrust* owner, TfrmMainEntrustQuery* entrustPane,
                                                 const TEntrustSchemaData& record)
    : TKwForm(owner), host_(owner), entrustPane_(entrustPane)
{
    setupUi();
    upImage_ = SkinImage("png.rpentrust.upprice");
    downImage_ = SkinImage("png.rpentrust.downprice");
    // Must exist before SetSchema, which passes it to the quote library through Subscribe.
    callback_ = new THqCallBack(this);
    // A record with rapid id 0 makes the tile the one that adds schemes; it gets no scheme data
    // and no quote subscription.
    if (record.l_rapid_id != 0) {
        SetSchema(record);
    } else {
        addTile_ = true;
        // The loop hides btnAdd along with its siblings, so btnAdd has to be shown after it.
        for (QWidget* w : Client()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            w->hide();
        btnAdd->show();
    }
    // These three appear through SetHot while the mouse is on the tile. They are hidden last so
    // that this holds for both kinds of tile.
    btnCancel->hide();
    btnModify->hide();
    btnHide->hide();
}

TfrmQuickEntrustExample::~TfrmQuickEntrustExample()
{
    // The order matters: first the library is told to stop, then Detach blocks a push that is
    // already on its way, and last the tile's reference is dropped. After Release the pointer may
    // be dangling.
    Unsubscribe();
    callback_->Detach();
    callback_->Release();
}

void TfrmQuickEntrustExample::setupUi()
{
    setObjectName(QStringLiteral("frmQuickEntrustExample"));
    SetBorderStyle(TFormBorderStyle::bsNone);
    SetClientSize(kWidth, kHeight);
    QWidget* c = Client();
    lblStockCode = MakeLabel(c, "lblStockCode", QStringLiteral("证券代码"), QRect(8, 6, 70, 18));
    lblStockName = MakeLabel(c, "lblStockName", QStringLiteral("证券名称"), QRect(80, 6, 110, 18));
    lblRapidNo = MakeLabel(c, "lblRapidNo", QStringLiteral("方案编号"), QRect(192, 6, 78, 18));
    lblLastPrice = MakeLabel(c, "lblLastPrice", QStringLiteral("最新价"), QRect(8, 28, 90, 24));
    // The skin's font is set in pixels (its point size reads -1): grow what the label really has.
    QFont big = lblLastPrice->font();
    big.setPixelSize(QFontInfo(big).pixelSize() + 4);
    big.setBold(true);
    lblLastPrice->setFont(big);
    imgPriceUpDown = MakeLabel(c, "imgPriceUpDown", QString(), QRect(100, 32, 14, 14));
    lblDiffPrice = MakeLabel(c, "lblDiffPrice", QStringLiteral("涨跌价"), QRect(116, 30, 60, 18));
    lblTargetPrice = MakeLabel(c, "lblTargetPrice", QStringLiteral("委托价格"), QRect(180, 30, 90, 18));
    lblAccount = MakeLabel(c, "lblAccount", QStringLiteral("当前方案设置的账户"), QRect(8, 54, 160, 18));
    lblHotKey = MakeLabel(c, "lblHotKey", QString(), QRect(170, 54, 100, 18));
    imgCanEntrust = MakeLabel(c, "imgCanEntrust", QStringLiteral("表示已经符合提醒价格"), QRect(252, 78, 16, 16));
    imgCanEntrust->setText(QStringLiteral("●"));
    imgCanEntrust->setStyleSheet(QStringLiteral("color: rgb(194, 39, 45)"));
    imgCanEntrust->hide();
    edtAmount = new TKwEdit(c);
    edtAmount->setObjectName(QStringLiteral("edtAmount"));
    edtAmount->SetCaption(QStringLiteral("委托数量"));
    edtAmount->SetKind(TKwEditKind::keInteger);
    edtAmount->SetNumericPrec(0);
    // Stays below 2,147,483,647, the largest 32-bit int, because MakeEntrustData converts the
    // amount to int.
    edtAmount->SetMax(1000000000);
    edtAmount->SetMaxLength(20);
    edtAmount->CommaUsed = true;
    edtAmount->AllowEmpty = true;
    edtAmount->setToolTip(QStringLiteral("委托数量"));
    edtAmount->setGeometry(8, 78, 130, 24);
    btnDec = MakeButton(c, "btnDec", QStringLiteral("-"), QString(), QRect(140, 78, 24, 24));
    btnInc = MakeButton(c, "btnInc", QStringLiteral("+"), QString(), QRect(166, 78, 24, 24));
    // The subclass is needed for OnDoubleClick. It is kept in a local until the handler is set,
    // then stored in btnOk, through which the clicked signal and the images are reached.
    auto* ok = new TQuickOkButton(c);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setGeometry(196, 76, 52, 28);
    ok->OnDoubleClick = [this] { btnOkDblClick(); };
    btnOk = ok;
    pbDeal = new QWidget(c);
    pbDeal->setObjectName(QStringLiteral("pbDeal"));
    pbDeal->setGeometry(8, 110, 260, 18);
    // pbDeal is a plain QWidget without painting of its own; eventFilter catches its paint events
    // and draws the bar.
    pbDeal->installEventFilter(this);
    btnModify = MakeButton(c, "btnModify", QStringLiteral("修改"), QStringLiteral("修改方案"), QRect(8, 140, 60, 24));
    btnHide = MakeButton(c, "btnHide", QStringLiteral("隐藏"), QStringLiteral("隐藏方案"), QRect(72, 140, 60, 24));
    btnCancel = MakeButton(c, "btnCancel", QStringLiteral("撤单"), QStringLiteral("撤销本方案的所有委托"),
                           QRect(136, 140, 60, 24));
    btnDel = MakeButton(c, "btnDel", QStringLiteral("删除"), QStringLiteral("删除方案"), QRect(208, 140, 60, 24));
    btnAdd = MakeButton(c, "btnAdd", QStringLiteral("+ 新增方案"), QString(), QRect(78, 68, 120, 40));
    btnAdd->hide();
    // Owned by the tile, so it can't fire into a destroyed one.
    blink_ = new QTimer(this);
    blink_->setInterval(200);
    connect(blink_, &QTimer::timeout, this, &TfrmQuickEntrustExample::BlinkStep);
    connect(btnOk, &QAbstractButton::clicked, this, &TfrmQuickEntrustExample::btnOkClick);
    connect(btnInc, &QPushButton::clicked, this, &TfrmQuickEntrustExample::btnIncClick);
    connect(btnDec, &QPushButton::clicked, this, &TfrmQuickEntrustExample::btnDecClick);
    connect(btnModify, &QPushButton::clicked, this, &TfrmQuickEntrustExample::btnModifyClick);
    connect(btnHide, &QPushButton::clicked, this, &TfrmQuickEntrustExample::btnHideClick);
    connect(btnDel, &QPushButton::clicked, this, &TfrmQuickEntrustExample::btnDelClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmQuickEntrustExample::btnCancelClick);
    connect(btnAdd, &QPushButton::clicked, this, [this] { Post(WM_QUICK_ADD); });
}

bool TfrmQuickEntrustExample::IsBuying() const
{
    return IsBuyingDirection(FData.c_market_no, FData.c_entrust_direction);
}

double TfrmQuickEntrustExample::Amount() const
{
    // Cuts any fraction off, so checks, step buttons and orders work with the same whole number.
    return std::trunc(edtAmount->GetAsFloat());
}

void TfrmQuickEntrustExample::SetSchema(const TEntrustSchemaData& record)
{
    // A caller may change FData in place and pass it back in. Then there is nothing to copy, and
    // the lines below reload the tile from the changed record.
    if (&record != &FData) {
        Unsubscribe();
        FData = record;  // the account list is copied with it
    }
    lblStockCode->setText(FData.vc_report_code);
    lblStockName->setText(FData.vc_stock_name);
    lblRapidNo->setText(QStringLiteral("NO.") + FData.vc_rapid_no);
    lblTargetPrice->setText(Price(FData.en_price));
    // Holds until the first quote, when ShowQuote puts the level's price on top of en_price. If
    // en_price is 0, so is WorkPrice until then, a state PlaceSchemaOrders tests for.
    FData.WorkPrice = FData.en_price;
    edtAmount->SetAsFloat(FData.en_amount);
    const bool buying = IsBuying();
    btnOk->SetImageNormal(SkinImage(buying ? "png.rpentrust.buynormal" : "png.rpentrust.salenormal"));
    btnOk->SetImageDown(SkinImage(buying ? "png.rpentrust.buydown" : "png.rpentrust.saledown"));
    btnOk->SetImageOver(SkinImage(buying ? "png.rpentrust.buyover" : "png.rpentrust.saleover"));
    // The mark depends on the scheme's direction and remind price, so it is worked out anew
    // against the last price still on the label, without waiting for a quote.
    UpdateRemindMark(StrToFloatNoComma(lblLastPrice->text()));
    ShowDealHint();
    lblAccount->setText(SchemaAccountCountText(FData.pAccountList, IsUnitlessCompany()));
    // The reply is queued for the event loop and not handled inside this call, so PrevClose, set
    // at the end of this method, is normally in place when ShowQuote needs it.
    StartSnapshot();
    // A schema without a hot key shows none, not an empty "()".
    const QString hotKey = QuickHotKeyToText(FData.l_hot_key);
    lblHotKey->setText(hotKey.isEmpty() ? QString() : QStringLiteral("(") + hotKey + QStringLiteral(")"));
    Subscribe();
    try {
        PrevClose = FData.c_market_no.isEmpty() ? 0 : HqQueryYesterdayPrice(FData.c_market_no, FData.vc_report_code) / 1000;
    } catch (const std::exception&) {
        // With a PrevClose of 0 ShowQuote shows a change of 0.00 and no arrow, so a failed query
        // costs the tile its change figure but not its price.
        PrevClose = 0;
    }
}

void TfrmQuickEntrustExample::StartSnapshot()
{
    if (FData.c_market_no.isEmpty())
        return;
    QPointer<TfrmQuickEntrustExample> tile(this);
    // The query waits for a reply and would freeze the window on the user-interface thread. Market
    // and code are captured by value because FData belongs to that thread and may change
    // meanwhile.
    QThreadPool::globalInstance()->start([tile, market = FData.c_market_no, code = FData.vc_report_code] {
        QByteArray copy;
        int kind = -1;
        try {
            if (void* reply = HqQueryRealTime(market, code, 5000)) {
                kind = GetHqReplyType(reply);
                const int length = HqGetBufferSize(reply);
                if (length > 0)
                    copy = QByteArray(static_cast<const char*>(reply), length);
                // Freed once the bytes are copied, also when the reported length is 0.
                HqFreeBuffer(reply);
            }
        } catch (const std::exception&) {
            return;  // the tile lives on its pushes
        }
        if (copy.isEmpty())
            return;
        QMetaObject::invokeMethod(
            qApp,
            [tile, kind, copy] {
                // Every kind but the extended one is passed on as kQuoteRealTime, since
                // UpdateQuote decodes just these two.
                if (tile)
                    tile->UpdateQuote(kind == kQuoteRealTimeEx ? kQuoteRealTimeEx : kQuoteRealTime, copy);
            },
            Qt::QueuedConnection);
    });
}

void TfrmQuickEntrustExample::Subscribe()
{
    // A reload of the tile's own record (the futures tile's side swap) subscribes once only.
    Unsubscribe();
    if (FData.c_market_no.isEmpty())
        return;
    try {
        // Market and code are remembered only when the library accepts the subscription.
        // Unsubscribe uses these copies, so it cancels the right stock even after FData has been
        // replaced.
        if (HqSubAutoPush(FData.c_market_no, FData.vc_report_code, callback_) >= 0) {
            subscribedMarket_ = FData.c_market_no;
            subscribedCode_ = FData.vc_report_code;
        }
    } catch (const std::exception&) {
        // the tile then lives on the snapshot
    }
}

void TfrmQuickEntrustExample::Unsubscribe()
{
    // An empty market means no subscription, which lets SetSchema, Subscribe and the destructor
    // call this without checking first.
    if (subscribedMarket_.isEmpty())
        return;
    try {
        HqUnSubAutoPush(subscribedMarket_, subscribedCode_, callback_);
    } catch (const std::exception&) {
        // No quote library: nothing was subscribed.
    }
    // Cleared even when the call above threw, so the same subscription isn't cancelled a second
    // time.
    subscribedMarket_.clear();
    subscribedCode_.clear();
}

void TfrmQuickEntrustExample::UpdateQuote(int Kind, const QByteArray& Reply)
{
    TTileQuote q;
    void* bytes = const_cast<char*>(Reply.constData());
    // The copy is the tile's own: the records must not give it to the library.
    if (Kind == kQuoteRealTime) {
        TAutoPushHQ hq([](void*) {});
        if (hq.AssignReply(bytes, int(Reply.size()))) {
            // The record's ask word is the Hong Kong record's; a stock record keeps its five bids
            // first, so its best ask stands 64 bytes into the record.
            const bool stockRecord = FData.c_market_no != u"H" && hq.Kind() == hskStock;
            // Prices arrive as whole thousandths: 10250 is 10.25. Dividing by 1000.0 and not by
            // 1000 keeps the decimals of integer words.
            q = {hq.LastPrice() / 1000.0, hq.BidPrice() / 1000.0,
                 (stockRecord ? hq.PayloadU32(36 + 64) : hq.AskPrice()) / 1000.0};
        }
    } else if (Kind == kQuoteRealTimeEx) {
        TAutoPushHQEx hq([](void*) {});
        if (hq.AssignReply(bytes, int(Reply.size())))
            q = {hq.LastPrice() / 1000.0, hq.BidPrice() / 1000.0, hq.AskPrice() / 1000.0};
    }
    ShowQuote(q);
}

void TfrmQuickEntrustExample::ShowQuote(const TTileQuote& Quote)
{
    // en_price is an offset here when the scheme follows a quoted price: level "2" with a bid of
    // 10.25 and an en_price of -0.02 gives 10.23. For a fixed price SchemaLevelPrice returns 0 and
    // en_price stands alone.
    FData.WorkPrice = SchemaLevelPrice(FData, Quote) + FData.en_price;
    lblTargetPrice->setText(Price(FData.WorkPrice));
    lblLastPrice->setText(Price(Quote.Last));
    UpdateRemindMark(Quote.Last);
    StartBlink();
    // A missing price on either side counts as no change. Without this a last price of 10.20
    // against an unknown close of 0 would show as a rise of 10.20.
    const double change = FloatEqual(Quote.Last, 0) || FloatEqual(PrevClose, 0) ? 0 : Quote.Last - PrevClose;
    QColor colour = Qt::black;
    if (FloatEqual(change, 0)) {
        lblDiffPrice->setText(QStringLiteral("0.00"));
        imgPriceUpDown->hide();
    } else if (FloatGreater(change, 0)) {
        lblDiffPrice->setText(Price(Quote.Last - PrevClose));
        colour = kRiseColour;
        imgPriceUpDown->setPixmap(QPixmap::fromImage(upImage_));
        imgPriceUpDown->show();
    } else {
        // A fall is written without a sign, 10.50 to 10.20 as 0.30; the colour and the arrow tell
        // the direction.
        lblDiffPrice->setText(Price(PrevClose - Quote.Last));
        colour = kFrameColour;
        imgPriceUpDown->setPixmap(QPixmap::fromImage(downImage_));
        imgPriceUpDown->setToolTip(QStringLiteral("跌价"));
        imgPriceUpDown->show();
    }
    auto paint = [](QLabel* l, const QColor& c) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, c);
        l->setPalette(p);
    };
    paint(lblDiffPrice, colour);
    // The last price keeps its colour when the change is none.
    if (!FloatEqual(change, 0) || colour == Qt::black)
        lastColour_ = colour;
    // While the blink runs the label's colour belongs to BlinkStep, whose even steps bring
    // lastColour_ back; painting here would cut a grey step short.
    if (!Blinking())
        paint(lblLastPrice, lastColour_);
}

void TfrmQuickEntrustExample::UpdateRemindMark(double Price)
{
    // The add tile has no scheme to be reminded of, so its mark stays hidden whatever the price.
    imgCanEntrust->setVisible(!addTile_ && SchemaRemindReached(FData, RemindsBelow(), Price));
}

// Twice grey, then back, 200 ms each step, on the user-interface thread.
void TfrmQuickEntrustExample::StartBlink()
{
    // A quote that comes during a blink starts the count again, so the label blinks its full four
    // steps after the latest one.
    blinkStep_ = 0;
    blink_->start();
}

bool TfrmQuickEntrustExample::Blinking() const
{
    return blink_->isActive();
}

void TfrmQuickEntrustExample::BlinkStep()
{
    // Steps 1 and 3 are grey, 2 and 4 restore lastColour_. Stopping at an even step is what leaves
    // the label in its proper colour, about 800 ms after the start.
    ++blinkStep_;
    QPalette p = lblLastPrice->palette();
    p.setColor(QPalette::WindowText, blinkStep_ % 2 == 1 ? kGrey : lastColour_);
    lblLastPrice->setPalette(p);
    lblLastPrice->repaint();
    if (blinkStep_ >= 4)
        blink_->stop();
}

void TfrmQuickEntrustExample::ShowDealHint()
{
    // Shared end of the methods that change DealTotal or EntrustTotal: it renews the tooltip and
    // asks for a repaint, as the bar reads both totals when it is drawn.
    pbDeal->setToolTip(QStringLiteral("成交") + Whole(FData.DealTotal) + QStringLiteral("/委托") +
                       Whole(FData.EntrustTotal));
    pbDeal->update();
}

void TfrmQuickEntrustExample::AddDealAmount(double Amount)
{
    FData.DealTotal += Amount;
    ShowDealHint();
}

void TfrmQuickEntrustExample::SubEntrustAmount(double Amount)
{
    // Withdrawn amounts leave the total, so the bar measures deals against what can still be
    // filled: 300 dealt of 1,000 is 30%, and after 400 are withdrawn it is 300 of 600, or 50%.
    FData.EntrustTotal -= Amount;
    ShowDealHint();
}

void TfrmQuickEntrustExample::AddAcceptedAmounts(const TDynArrayTIN_SINGLE_ENTRUST& Accepted)
{
    // Counts the accepted orders and not those asked for, so a rejected order doesn't hold the bar
    // below 100%.
    for (const auto& e : Accepted)
        FData.EntrustTotal += e->l_entrust_amount;
    ShowDealHint();
}

void TfrmQuickEntrustExample::PaintDealBar(QWidget* bar)
{
    QPainter p(bar);
    const int w = bar->width(), h = bar->height();
    const QString text = DealBarText(FData.DealTotal, FData.EntrustTotal);
    const int fill = DealBarFill(FData.DealTotal, FData.EntrustTotal, w);
    p.setPen(kFrameColour);
    p.drawRect(0, 0, w - 1, h - 1);
    // The text is drawn twice: here in the frame's colour, then in white clipped to the filled
    // part. A letter that the fill's edge crosses is therefore readable on both sides.
    p.drawText(QRect(0, 0, w, h), Qt::AlignCenter | Qt::TextSingleLine, text);
    if (fill > 0) {
        const QRect filled(1, 1, fill, h - 2);
        p.fillRect(filled, kFrameColour);
        p.setClipRect(filled);
        p.setPen(Qt::white);
        const int textWidth = p.fontMetrics().horizontalAdvance(text);
        // Starts at half the leftover width so that the white text lies over the centred one: a
        // bar of 260 and a text of 99 give (259 - 99) / 2 = 80.
        p.drawText(QRect((w - 1 - textWidth) / 2, 0, textWidth + 1, h), Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
}

bool TfrmQuickEntrustExample::eventFilter(QObject* watched, QEvent* e)
{
    // Qt allows a painter on a widget while its paint event is being delivered, which is the case
    // here. Returning true keeps the event from the widget itself.
    if (watched == pbDeal && e->type() == QEvent::Paint) {
        PaintDealBar(pbDeal);
        return true;
    }
    return TKwForm::eventFilter(watched, e);
}

void TfrmQuickEntrustExample::SetHot(bool Hot)
{
    // Enter and press both report hot, so a repeat is dropped before it causes another repaint.
    // The add tile is left out, or the scheme buttons would appear on it.
    if (addTile_ || Hot == hot_)
        return;
    hot_ = Hot;
    btnCancel->setVisible(hot_);
    btnModify->setVisible(hot_);
    btnHide->setVisible(hot_);
    if (hot_)
        repaint();
    else
        update();
}

void TfrmQuickEntrustExample::enterEvent(QEnterEvent* e)
{
    SetHot(true);
    TKwForm::enterEvent(e);
}

void TfrmQuickEntrustExample::leaveEvent(QEvent* e)
{
    SetHot(false);
    TKwForm::leaveEvent(e);
}

void TfrmQuickEntrustExample::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        SetHot(true);
    TKwForm::mousePressEvent(e);
}

void TfrmQuickEntrustExample::paintEvent(QPaintEvent* e)
{
    // The base class paints first, or it could draw over the frame. A hot tile gets a second
    // rectangle one pixel further in, which makes the frame look thicker.
    TKwForm::paintEvent(e);
    QPainter p(this);
    p.setPen(kFrameColour);
    p.drawRect(0, 0, width() - 1, height() - 1);
    if (hot_)
        p.drawRect(1, 1, width() - 3, height() - 3);
}

void TfrmQuickEntrustExample::Post(int Message)
{
    if (!host_)
        return;
    // Made on the heap because postEvent takes ownership and deletes it after delivery. Posting
    // also lets the click handler return before the host acts, which may remove this very tile.
    auto* m = new TQuickMessage(Message, FData.l_rapid_id);
    // The host gets a pointer to the tile's own record and not a copy, so FData must still exist
    // when the message is handled.
    if (Message == WM_QUICK_MODIFY)
        m->Data = &FData;
    QCoreApplication::postEvent(reinterpret_cast<QObject*>(host_), m);
}

void TfrmQuickEntrustExample::LogLine(const QString& Text)
{
    if (host_)
        host_->WriteSchemaLog(FData.vc_rapid_no, Text, Qt::white);
}

void TfrmQuickEntrustExample::btnOkClick()
{
    // Both click handlers are connected, and ClickType decides which one sends: 0 the single
    // click, 1 the double click. Checking in both keeps one gesture from placing the orders twice.
    if (host_ && host_->Params.ClickType == 0)
        PlaceSchemaOrders();
}

void TfrmQuickEntrustExample::btnOkDblClick()
{
    if (host_ && host_->Params.ClickType == 1)
        PlaceSchemaOrders();
}

void TfrmQuickEntrustExample::btnIncClick()
{
    edtAmount->SetAsFloat(Amount() + FData.en_amount_inc);
}

void TfrmQuickEntrustExample::btnDecClick()
{
    double amount = Amount() - FData.en_amount_inc;
    // A step to zero or below falls back to one trading unit of the scheme's side: 300 less a step
    // of 500 would be -200, so with a BuyUnit of 100 a buying tile shows 100.
    if (!(amount > 0))
        amount = IsBuying() ? FData.BuyUnit : FData.SellUnit;
    edtAmount->SetAsFloat(amount);
}

void TfrmQuickEntrustExample::btnModifyClick()
{
    Post(WM_QUICK_MODIFY);
}

void TfrmQuickEntrustExample::btnHideClick()
{
    if (ShowYesNoBox(1, QStringLiteral("确认要隐藏编号为[") + FData.vc_rapid_no + QStringLiteral("]的方案？"),
                     QStringLiteral("提示")))
        Post(WM_QUICK_HIDE);
}

void TfrmQuickEntrustExample::btnDelClick()
{
    if (!ShowYesNoBox(1, QStringLiteral("确认要删除编号为[") + FData.vc_rapid_no + QStringLiteral("]的方案？"),
                      QStringLiteral("提示")))
        return;
    // Answering no still deletes the scheme; the question concerns its open orders. The withdrawal
    // comes before the post because it needs this tile's FData.
    if (ShowYesNoBox(1, QStringLiteral("是否同步撤销此方案的所有委托？"), QStringLiteral("提示"), true))
        WithdrawSchemaOrders();
    Post(WM_QUICK_DELETE);
}

void TfrmQuickEntrustExample::btnCancelClick()
{
    if (ShowYesNoBox(1, QStringLiteral("确认要撤销编号为[") + FData.vc_rapid_no + QStringLiteral("]的方案的所有委托？"),
                     QStringLiteral("提示")))
        WithdrawSchemaOrders();
}

// ---- orders -------------------------------------------------------------------------------

double TfrmQuickEntrustExample::GetMaxBuyAmount(double Balance, double Price) const
{
    // Rounds down to whole units: a balance of 10,000 at 12.34 pays for 810, which at a unit of
    // 100 becomes 800. A zero price or unit returns 0 before it can be a divisor.
    const int unit = IsBuying() ? FData.BuyUnit : FData.SellUnit;
    if (FloatEqual(Price, 0) || unit == 0)
        return 0;
    const qint64 whole = qint64(std::trunc(Balance / Price));
    return double(whole / unit * unit);
}

namespace {

QString ChannelFailure(const TFundChannelAndHolder& Out)
{
    QString message;
    // Both messages can apply; the second then goes on a line of its own.
    if (Out.ChannelNo.trimmed().isEmpty())
        message = QStringLiteral("取券商与交易通道失败，请检查配置。");
    if (Out.StockholderId.trimmed().isEmpty()) {
        if (!message.isEmpty())
            message += QLatin1Char('\n');
        message += QStringLiteral("取股东与席位失败，请检查配置。");
    }
    return message;
}

int OperatorNumber()
{
    QString op;
    GetOperatorNo(op);
    bool ok = false;
    const int n = op.trimmed().toInt(&ok);
    // An operator number that isn't numeric is sent as 0.
    return ok ? n : 0;
}

}  // namespace

bool TfrmQuickEntrustExample::MakeEntrustData(TDynArrayTIN_SINGLE_ENTRUST& Orders, QString& Message)
{
    Orders.clear();
    const bool judge = GetCompanyFlag() == u"1";
    // The loop runs over a copy because a unit that is gone is erased from FData.pAccountList
    // below, which would invalidate the iterators of a loop over that list.
    const std::vector<TSchemaAccount> accounts = FData.pAccountList;
    for (const TSchemaAccount& a : accounts) {
        QString text;
        const int combi = GetSchemaUnitCombi(a.FundId, a.AssetId, text);
        // -1 gives up the whole batch, -2 drops this one unit and goes on. On a false return
        // Orders may already hold orders of earlier accounts, so the caller must not send it.
        if (combi == -1) {
            Message = text;
            return false;
        }
        if (combi == -2) {
            QString failure;
            // The unit is taken out of the stored scheme and out of the tile. If the stored
            // removal fails the reason is logged, and the tile drops the unit all the same.
            const bool removed = RemoveSchemaUnits(FData.l_rapid_id, QString::number(a.AssetId), &failure) == 0;
            std::erase(FData.pAccountList, a);
            LogLine(text);
            if (!removed)
                LogLine(failure);
            continue;
        }
        TFundChannelAndHolder ch;
        if (!GetFundChannelAndHolder(a.FundId, FData.c_market_no, QString(), ch)) {
            Message = ChannelFailure(ch);
            return false;
        }
        auto e = std::make_unique<TIN_SINGLE_ENTRUST>();
        e->l_operator_no = OperatorNumber();
        e->l_fund_id = a.FundId;
        e->l_asset_id = a.AssetId;
        e->l_basecombi_id = combi;
        e->c_market_no = FData.c_market_no;
        e->vc_report_code = FData.vc_report_code;
        e->vc_stockholder_id = ch.StockholderId;
        e->vc_report_seat = ch.Seat;
        e->vc_broker_no = ch.BrokerNo;
        e->vc_channel_no = ch.ChannelNo;
        e->c_launch_flag = QStringLiteral("6");
        e->c_entrust_direction = FData.c_entrust_direction;
        e->c_price_type = FData.c_price_type;
        // Each account gets the full amount; it isn't divided among them. With 3 accounts an
        // amount of 1,000 makes 3 orders of 1,000.
        e->l_entrust_amount = int(Amount());
        // Read here and not at the click, so the order carries the price of the latest quote
        // handled.
        e->en_entrust_price = FData.WorkPrice;
        // Ties the order to its scheme: WithdrawSchemaOrders names the same number in l_serial_no,
        // and pushed deals find the tile by it.
        e->l_autotrade_no = FData.l_rapid_id;
        const QString one = QStringLiteral("1"), zero = QStringLiteral("0");
        e->c_invest_type = e->c_fair_flag = e->c_busin_class = e->c_last_record = e->c_dma = one;
        e->c_append_entrust = e->vc_confirm_no = e->c_nextday_trade = zero;
        e->judgerisk = e->judgeinstrustion = e->judgestockholder = e->judgeamountprice = e->iOverInstProcess = 1;
        // The cash and securities checks are requested only when the company flag is "1"; the
        // other checks above are requested regardless.
        e->judgecashavailable = e->judgesecravailable = judge ? 1 : 0;
        e->en_balance = CalcEntrustBalanceWithInterest(FData.vc_inter_code, FData.c_entrust_direction, e->l_entrust_amount,
                                                       FData.WorkPrice);
        GetTimeInForce(FData.c_price_type, FData.c_market_no, e->vc_valid_type);
        Orders.push_back(std::move(e));
    }
    return true;
}

void TfrmQuickEntrustExample::PlaceSchemaOrders()
{
    if (addTile_)
        return;
    try {
        // A true result ends the attempt here, before any account is looked at.
        if (ConfirmBondEndDate(FData.vc_inter_code, GetServerDateNum(), 2))
            return;
        if (FData.pAccountList.empty()) {
            ShowInfoBox(QStringLiteral("账户数为0，无法下达委托！"), QStringLiteral("提示"));
            return;
        }
        // A limit order at no price would go out at 0: a market-price tile before its first quote.
        QString namedPrice;
        GetDirectionDetailFlag(FData.c_market_no, FData.c_entrust_direction, FData.c_price_type, namedPrice);
        // A price type whose flag comes back as "1" may go out without a price, so zero is
        // accepted for it.
        if (FData.WorkPrice <= 0 && namedPrice != u"1") {
            ShowInfoBox(QStringLiteral("委托价格为0，无法下达委托！"), QStringLiteral("提示"));
            return;
        }
        const QString dirName = DirectionName(FData.c_market_no, FData.c_entrust_direction, TNameFallback::Code);
        // CNY stands when the stock isn't in the store or has a blank currency; the balance query
        // below needs some currency.
        QString currency = QStringLiteral("CNY"), assetClass;
        {
            // Currency and asset class are copied out as strings, so nothing keeps pointing into
            // the store after this block.
            TMemStoreRef<IStockInfo> stocks("StockInfo");
            if (const RStockinfo* s = stocks.get() ? stocks->GetStock(FData.vc_inter_code) : nullptr) {
                if (!Text(s->Currency).trimmed().isEmpty())
                    currency = Text(s->Currency).trimmed();
                assetClass = Text(s->AssetClass).trimmed();
            }
        }
        const bool buying = IsBuying();
        const bool unitless = IsUnitlessCompany();
        const double amount = Amount();
        QStringList shortages;
        QString kept;
        const std::vector<TSchemaAccount> accounts = FData.pAccountList;
        for (const TSchemaAccount& a : accounts) {
            QString text;
            const int combi = GetSchemaUnitCombi(a.FundId, a.AssetId, text);
            if (combi == -1) {
                ShowInfoBox(text, QStringLiteral("提示"));
                return;
            }
            if (combi == -2) {
                // Gone from the stored schema and from this tile, so the next click does not meet it.
                QString failure;
                const bool removed = RemoveSchemaUnits(FData.l_rapid_id, QString::number(a.AssetId), &failure) == 0;
                std::erase(FData.pAccountList, a);
                LogLine(text);
                if (!removed)
                    LogLine(failure);
                // A removed unit stops this click after the loop. The remaining accounts are still
                // examined, so several lost units are cleaned up in one go.
                kept = text;
                continue;
            }
            TFundChannelAndHolder ch;
            if (!GetFundChannelAndHolder(a.FundId, FData.c_market_no, QString(), ch)) {
                ShowInfoBox(ChannelFailure(ch), QStringLiteral("提示"));
                return;
            }
            QString flag, flag2;
            GetDealConfigFlags(FData.c_market_no, FData.c_stock_type, FData.c_entrust_direction, flag, flag2);
            // The results land in T0Amount and TNAmount, and those of the next call in T0Balance
            // and TNBalance. The next account overwrites them, so they must be compared within the
            // same pass.
            CheckEnableAmountAndWarn(combi, FData.vc_inter_code, ch.StockholderId, ch.Seat, FData.c_entrust_direction,
                                     T0Amount, TNAmount, false);
            CheckEnableBalanceAndWarn(FData.c_market_no, a.FundId, a.AssetId, currency, T0Balance, TNBalance, false);
            // The fields are joined by | in the order of the columns given to ShowErrorDlg below.
            // A unitless company has five of them; otherwise the unit stands second and makes six.
            // Changing one side means changing the other.
            QString line = FundName(a.FundId, TNameFallback::Code);
            if (!unitless)
                line += QLatin1Char('|') + AssetName(a.AssetId, TNameFallback::Code);
            line += QLatin1Char('|') + FData.vc_report_code + QLatin1Char('|') + FData.vc_stock_name + QLatin1Char('|') +
                    dirName + QLatin1Char('|');
            if (buying) {
                double price = FData.WorkPrice;
                // A bond flagged "1" costs its interest on top of the price. With 100,000
                // available, a price of 100 and interest of 1.50, the division by 101.50 gives
                // 985, or 980 at a unit of 10, and not 1,000.
                if (assetClass == u"3") {
                    TMemStoreRef<IBondproperty> bonds("Bondproperty");
                    const RBondproperty* b = bonds.get() ? bonds->GetBondProperty(FData.vc_inter_code) : nullptr;
                    if (b && Text(b->InterestFlag) == u"1")
                        price += b->Interest;
                }
                // Flag "1" measures against the TN figure, anything else against the T0 one; the
                // selling branch follows the same rule with amounts.
                const double limit = GetMaxBuyAmount(flag == u"1" ? TNBalance : T0Balance, price);
                if (amount > limit)
                    shortages << line + QStringLiteral("委托数量") + Whole(amount) + QStringLiteral("大于可买数量") +
                                     Whole(limit);
            } else {
                const double limit = flag == u"1" ? TNAmount : T0Amount;
                if (amount > limit)
                    shortages << line + QStringLiteral("委托数量") + Whole(amount) + QStringLiteral("大于可卖数量") +
                                     Whole(limit);
            }
        }
        // The account count has changed, so the operator is shown the new one and has to click
        // again; nothing is sent for the reduced list on this click.
        if (!kept.isEmpty()) {
            lblAccount->setText(SchemaAccountCountText(FData.pAccountList, unitless));
            ShowInfoBox(kept, QStringLiteral("提示"));
            return;
        }
        if (!shortages.isEmpty()) {
            const QString columns =
                unitless ? QStringLiteral("账户|55|1^证券代码|55|1^证券名称|55|1^委托方向|55|1^可用信息|270|1")
                         : QStringLiteral("账户|55|1^单元|55|1^证券代码|55|1^证券名称|55|1^委托方向|55|1^可用信息|220|1");
            // A shortage is a question and not a bar: when the operator agrees, the orders go out
            // with the full amount.
            if (!ShowErrorDlg(QStringLiteral("以下可用不足,是否继续下达委托?"), columns, shortages, 1, QString(), 495,
                              QStringLiteral("可用不足"), false, true, QString(), 0))
                return;
        }
        TDynArrayTIN_SINGLE_ENTRUST orders;
        QString message;
        // Looks units and channels up again, so it can still fail after the checks above passed;
        // then nothing is sent.
        if (!MakeEntrustData(orders, message)) {
            ShowInfoBox(message, QStringLiteral("提示"));
            return;
        }
        // Plain pointers into orders, which keeps ownership and therefore has to live until
        // SendQuickEntrusts returns.
        std::vector<TIN_SINGLE_ENTRUST*> ptrs;
        for (const auto& o : orders)
            ptrs.push_back(o.get());
        QStringList lines;
        TDynArrayTIN_SINGLE_ENTRUST accepted;
        // A tile without a host sends with confirm mode 2. The accepted orders come back in their
        // own list, and that list feeds the pane and the deal bar.
        SendQuickEntrusts(FData.vc_rapid_no, ptrs, lines, host_ ? host_->Params.EntrustConfirm : 2, accepted);
        RegisterPanelEntrusts(accepted);
        AddAcceptedAmounts(accepted);
        if (host_) {
            // Sent and not posted, so the host has handled it when sendEvent returns and the
            // message can live on the stack.
            TQuickMessage log(WM_QUICK_SENDLOG, FData.l_rapid_id);
            log.Lines = lines;
            QCoreApplication::sendEvent(reinterpret_cast<QObject*>(host_), &log);
        }
    } catch (const KwError& e) {
        ShowInfoBox(e.message(), QStringLiteral("提示"));
    }
}

void TfrmQuickEntrustExample::RegisterPanelEntrusts(const TDynArrayTIN_SINGLE_ENTRUST& Accepted)
{
    if (Accepted.empty() || !entrustPane_)
        return;
    // Taken once, so the rows of one click share the same date and time.
    const QDateTime now = GetSystemDateTime();
    const int date = now.toString(QStringLiteral("yyyyMMdd")).toInt();
    // As a number the time loses its leading zero: 09:05:07 becomes 90507.
    const int time = now.toString(QStringLiteral("HHmmss")).toInt();
    std::vector<RSubscribeData> rows;
    for (const auto& e : Accepted) {
        RSubscribeData d;
        d.l_entrust_serial_no = e->l_entrust_serial_no;
        d.l_report_serial_no = e->l_report_serial_no;
        d.l_batch_serial_no = e->l_batch_serial_no;
        d.vc_report_code = FData.vc_report_code;
        d.vc_stock_name = FData.vc_stock_name;
        d.vc_inter_code = FData.vc_inter_code;
        d.c_entrust_direction = e->c_entrust_direction;
        d.en_entrust_amount = e->l_entrust_amount;
        d.en_entrust_price = e->en_entrust_price;
        d.c_market_no = FData.c_market_no;
        // Plain amount times price, 1,000 at 10.25 being 10,250. The order's own en_balance is
        // worked out with interest, so the two can differ for a bond.
        d.en_entrust_balance = e->l_entrust_amount * e->en_entrust_price;
        d.c_price_type = e->c_price_type;
        d.l_entrust_date = date;
        d.l_entrust_time = time;
        d.l_fund_id = e->l_fund_id;
        d.l_asset_id = e->l_asset_id;
        d.l_daily_instruction_no = e->l_daily_instruction_no;
        d.l_index_daily_modify = e->l_index_daily_modify;
        d.c_launch_flag = e->c_launch_flag;
        d.l_autotrade_no = e->l_autotrade_no;
        rows.push_back(d);
    }
    try {
        // The third argument is the index of the last row; the early return for an empty list
        // keeps it from being -1.
        PushEntrustDataToQueryPanesUnlocked(entrustPane_, rows, int(rows.size()) - 1, QStringLiteral("1"));
    } catch (const std::exception& e) {
        // Logged and not shown: the orders are already accepted, and a pane that failed to take
        // the rows must not look like a failed order.
        WriteDebugLog(QStringLiteral("快速交易,委托推送到委托查询出错:") + QString::fromUtf8(e.what()));
    }
}

void TfrmQuickEntrustExample::WithdrawSchemaOrders()
{
    TIN_MULTIENTR_CANCEL cancel;
    // The flag comes from the host's kind, so this method also serves a desk with another launch
    // flag; "6" stands in when there is no host.
    cancel.c_launch_flag = host_ ? host_->Kind.LaunchFlag : QStringLiteral("6");
    cancel.l_serial_no = FData.l_rapid_id;
    cancel.l_operator_no = OperatorNumber();
    GetMac(cancel.vc_mac);
    GetIP(cancel.vc_ip_address);
    std::vector<TOUT_MULTIENTR_CANCEL> results;
    QString message;
    // A result other than 0 means the request failed as a whole. Otherwise the results are shown
    // order by order, and EntrustTotal isn't touched here: SubEntrustAmount lowers it.
    if (WithdrawSchemaEntrusts(cancel, results, message, host_ && host_->Kind.Futures) != 0) {
        ShowInfoBox(message, QStringLiteral("提示"));
        return;
    }
    ShowSchemaWithdrawResult(results);
}

}  // namespace orders
