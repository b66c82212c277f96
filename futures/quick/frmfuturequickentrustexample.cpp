/*
 * Runs one scheme tile of the futures desk: it lays the equity tile's controls out anew, shows the
 * buttons that fit the side and the closable lots, and turns a click into a batch of orders.
 * SetSchema is the hub, since a load and a swap of sides both pass through it, and it reads the
 * closable lots before the buttons that hang on them. The send reads channels, margin and lots
 * again per account instead of using the sums on the tile. It gathers the orders and the shortages
 * first, so a stop at one account leaves nothing sent for the others. A KwError thrown on the way
 * ends in a message box.
 */
#include "futures/quick/frmfuturequickentrustexample.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/controls/pngbutton.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/skinresmanager.h"
#include "futures/quick/frmfuturequickentrust.h"
#include "futures/services/futurepublic.h"
#include "futures/services/futuresend.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/entrust/futureentrust.h"
#include "framework/data/common/refnames.h"
#include "orders/services/send/panehooks.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace futures {

using orders::TEntrustSchemaData;
using orders::TSchemaAccount;

namespace {

QString Whole(double v)
{
    return FormatFloatMask(v, u"#,##0");
}
QString Money(double v)
{
    return FormatFloatMask(v, u"#,##0.00");
}

// Text that is no number gives 0, which is what toInt returns on failure.
int OperatorNumber()
{
    QString op;
    GetOperatorNo(op);
    return op.trimmed().toInt();
}

// Names what came back empty. With both parts missing the text has two lines, with neither missing
// it is empty.
QString ChannelFailure(const orders::TFundChannelAndHolder& Out)
{
    QString message;
    if (Out.ChannelNo.trimmed().isEmpty())
        message = QStringLiteral("取券商与交易通道失败，请检查配置。");
    if (Out.StockholderId.trimmed().isEmpty()) {
        if (!message.isEmpty())
            message += QStringLiteral("\r\n");
        message += QStringLiteral("取股东与席位失败，请检查配置。");
    }
    return message;
}

// A result of 0 means unknown: the store can't be had or has no such contract.
int ContractMultiple(const QString& InterCode)
{
    TMemStoreRef<IFuturesInfo> infos("FuturesInfo");
    if (const RFuturesinfo* f = infos.get() ? infos->GetFutures(InterCode) : nullptr)
        return int(f->Multiple);
    return 0;
}

}  // namespace

// The side is taken from the schema's letter, and whether that letter itself opens or closes plays
// no part: on the long side Open gives "V" and a close "Y", on the other side "X" and "W". Off a
// futures market Open has no effect.
QString QuickOrderDirection(const QString& Market, const QString& SchemaDirection, bool Open)
{
    if (!IsFutureMarket(Market))
        return SchemaDirection;
    if (IsFutureLongSideDirection(Market, SchemaDirection))
        return Open ? QStringLiteral("V") : QStringLiteral("Y");
    return Open ? QStringLiteral("X") : QStringLiteral("W");
}

// The cost held is a total, so it is divided by the lots and by the multiple: 1,200,000 over 2
// lots with a multiple of 300 reads 2000.00. A short side without a position still gets its text,
// with a cost of 0.
QString QuickCostText(const TEntrustSchemaData& Data, bool LongSide)
{
    const int hold = LongSide ? Data.LongHold : Data.ShortHold;
    const double cost = LongSide ? Data.LongCost : Data.ShortCost;
    if (LongSide && hold <= 0)
        return QString();
    // Both divisors are tested here, so a missing position or multiple gives 0 instead of a
    // division by zero.
    const double each = hold > 0 && Data.Multiple > 0 ? cost / hold / Data.Multiple : 0;
    return QStringLiteral("持仓：") + QString::number(hold) + QStringLiteral(" / 成本 ") + FormatFloatMask(each, u"##0.00");
}

// With At 8, Wide 126, Wider 144 and Other 100, a text of 8 characters takes 126, one of 9 takes
// 144 and one of 7 takes 100; a sample text of 110 pixels would lift that last one to 110.
int QuickLabelWidth(int SampleWidth, int Length, int At, int Wide, int Wider, int Other)
{
    return std::max(SampleWidth, Length == At ? Wide : Length == At + 1 ? Wider : Other);
}

namespace {

// Tab focus without click focus: a mouse click on such a button leaves the keyboard focus where it
// was.
TPNGButton* PngButton(QWidget* Parent, const char* Name, const QString& Hint, const QRect& At)
{
    auto* b = new TPNGButton(Parent);
    b->setObjectName(QLatin1String(Name));
    b->setToolTip(Hint);
    b->setGeometry(At);
    b->setFocusPolicy(Qt::TabFocus);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// The name is the middle of the skin key, so "buyopen" reads "png.rpentrust.buyopen.normal" and
// its "over" and "down" fellows. A picture the skin lacks is handed over as a null image and not
// skipped.
void SetSkin(TPNGButton* Button, const QByteArray& Name)
{
    const QByteArray key = "png.rpentrust." + Name + '.';
    const auto image = [&key](const char* state) {
        const QImage* i = GetSkinGraphic((key + state).constData());
        return i ? *i : QImage();
    };
    Button->SetImageNormal(image("normal"));
    Button->SetImageOver(image("over"));
    Button->SetImageDown(image("down"));
}

// A label over a button: the clicks go to the button.
QLabel* HotKeyLabel(QWidget* Parent, const char* Name)
{
    auto* l = new QLabel(Parent);
    l->setObjectName(QLatin1String(Name));
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->setStyleSheet(QStringLiteral("color: white"));
    l->resize(60, 14);
    return l;
}

}  // namespace

// The base constructor has made the shared controls by now; this one moves them and adds its own.
// SetSchema has to come last, because it touches the buttons and labels made here.
TfrmFutureQuickEntrustExample::TfrmFutureQuickEntrustExample(TfrmFutureQuickEntrust* owner, const TEntrustSchemaData& record)
    : TfrmQuickEntrustExample(owner, nullptr, record)
{
    setObjectName(QStringLiteral("frmFutureQuickEntrustExample"));
    SetClientSize(kFutureWidth, kFutureHeight);
    QWidget* c = Client();
    lblStockCode->setGeometry(8, 6, 80, 18);
    lblStockName->setGeometry(90, 6, 140, 18);
    lblRapidNo->setGeometry(234, 6, 78, 18);
    lblSplit = new QLabel(QStringLiteral("/"), c);
    lblSplit->setObjectName(QStringLiteral("lblSplit"));
    lblAccount->setGeometry(8, 58, 180, 18);
    edtAmount->setGeometry(8, 82, 130, 24);
    btnDec->setGeometry(142, 82, 24, 24);
    btnInc->setGeometry(168, 82, 24, 24);
    // Both side buttons take the same rectangle, and ShowSide shows exactly one of them.
    btnBuy = PngButton(c, "btnBuy", QStringLiteral("买入，点击切换为卖出"), QRect(196, 82, 40, 24));
    btnSale = PngButton(c, "btnSale", QStringLiteral("卖出，点击切换为买入"), QRect(196, 82, 40, 24));
    SetSkin(btnBuy, "buyside");
    SetSkin(btnSale, "saleside");
    for (TPNGButton* b : {btnBuy, btnSale})
        connect(b, &QAbstractButton::clicked, this, &TfrmFutureQuickEntrustExample::SwapSide);
    btnOk->setObjectName(QStringLiteral("btnOpen"));
    btnOk->setToolTip(QStringLiteral("开仓"));
    btnOk->setGeometry(196, 110, 116, 30);
    btnFalt = PngButton(c, "btnFalt", QStringLiteral("平仓"), QRect(196, 144, 116, 30));
    // Double clicks reach the tile through the event filter, single ones through the connections
    // further down; ClickType of the host picks which of the two sends.
    btnFalt->installEventFilter(this);
    // The big button covers the place of the other two: 30 for open, a gap of 4 and 30 for close
    // make its height of 64.
    btnOpenBig = PngButton(c, "btnOpenBig", QStringLiteral("开仓"), QRect(196, 110, 116, 64));
    btnOpenBig->installEventFilter(this);
    lblHotKeyOpen = HotKeyLabel(c, "lblHotKeyOpen");
    // The labels are placed relative to their buttons, so a button that is moved must be moved
    // before this point.
    lblHotKeyOpen->move(btnOk->pos() + QPoint(52, 13));
    lblHotKeyFalt = HotKeyLabel(c, "lblHotKeyFalt");
    lblHotKeyFalt->move(btnFalt->pos() + QPoint(52, 13));
    lblHotKeyOpenBig = HotKeyLabel(c, "lblHotKeyOpenBig");
    lblHotKeyOpenBig->move(btnOpenBig->pos() + QPoint(32, 46));
    // The three buttons name their own hot key.
    lblHotKey->hide();
    pbDeal->setGeometry(8, 147, 180, 18);
    pbCost = new QLabel(c);
    pbCost->setObjectName(QStringLiteral("pbCost"));
    pbCost->setGeometry(8, 112, 180, 28);
    pbCost->setStyleSheet(QStringLiteral("color: rgb(51, 51, 51); border: 1px solid rgb(24, 118, 165)"));
    pbCost->setAlignment(Qt::AlignCenter);
    btnModify->setGeometry(8, 178, 56, 18);
    btnHide->setGeometry(68, 178, 56, 18);
    btnCancel->setGeometry(128, 178, 56, 18);
    btnDel->setGeometry(256, 178, 56, 18);
    // Centred in the tile: (320 - 120) / 2 puts it at 100 and (200 - 40) / 2 at 80.
    btnAdd->setGeometry((kFutureWidth - 120) / 2, (kFutureHeight - 40) / 2, 120, 40);
    // ClickType 0 sends at a single click. The host is tested first because a tile without one has
    // no parameters to read.
    connect(btnFalt, &QAbstractButton::clicked, this, [this] {
        if (Host() && Host()->Params.ClickType == 0)
            SendCloseOrders();
    });
    connect(btnOpenBig, &QAbstractButton::clicked, this, [this] {
        if (Host() && Host()->Params.ClickType == 0)
            SendOpenOrders();
    });
    // The add tile has no schema, so the futures controls are hidden and SetSchema isn't run for
    // it.
    if (IsAddTile()) {
        for (QWidget* w : std::initializer_list<QWidget*>{btnFalt, btnOpenBig, pbCost, btnBuy, btnSale, lblSplit,
                                                          lblHotKeyOpen, lblHotKeyFalt, lblHotKeyOpenBig})
            w->hide();
        return;
    }
    SetSchema(FData);
}

// A left double click on the close or big open button is swallowed in either mode. With ClickType
// 1 it sends; with ClickType 0 the first click has already sent, and swallowing the second press
// keeps it from clicking the button again.
bool TfrmFutureQuickEntrustExample::eventFilter(QObject* watched, QEvent* e)
{
    if ((watched == btnFalt || watched == btnOpenBig) && e->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        if (Host() && Host()->Params.ClickType == 1)
            SendSchemeOrders(watched == btnOpenBig);
        return true;
    }
    return TfrmQuickEntrustExample::eventFilter(watched, e);
}

bool TfrmFutureQuickEntrustExample::IsBuying() const
{
    return IsFutureLongSideDirection(FData.c_market_no, FData.c_entrust_direction);
}

bool TfrmFutureQuickEntrustExample::RemindsBelow() const
{
    return IsFutureOpenDirection(FData.c_market_no, FData.c_entrust_direction);
}

// The order counts: ShowSide asks CloseShown, which reads the sums that LoadClosable has just
// made. The price row is arranged last because its widths follow the label texts.
void TfrmFutureQuickEntrustExample::SetSchema(const TEntrustSchemaData& record)
{
    TfrmQuickEntrustExample::SetSchema(record);
    // The base set it up before this tile's buttons were made.
    if (!btnFalt)
        return;
    LoadClosable();
    SetSideImages();
    ShowSide();
    ArrangePriceLabels();
    // At load the hint gives the share dealt; the sends and the store's records keep it short.
    const double share = FData.EntrustTotal > 0 ? FData.DealTotal / FData.EntrustTotal * 100 : 0;
    // With 40 lots ordered and 10 dealt the hint reads 25% and then 10 over 40; with nothing
    // ordered the share stays 0 and no division takes place.
    pbDeal->setToolTip(QStringLiteral("已成交：") + Whole(share) + QStringLiteral("% (") + Whole(FData.DealTotal) +
                       QStringLiteral("/委托") + Whole(FData.EntrustTotal) + QStringLiteral(")"));
}

// The closable lots over the accounts, as the send checks them.
void TfrmFutureQuickEntrustExample::LoadClosable()
{
    // The sums start from zero at each load. An account without a channel, without a usable combi
    // or without readable lots is passed over silently, so the sums cover the remaining accounts.
    LongClosable = ShortClosable = 0;
    for (const TSchemaAccount& a : FData.pAccountList) {
        orders::TFundChannelAndHolder ch;
        if (!orders::GetFundChannelAndHolder(a.FundId, FData.c_market_no, QStringLiteral("a"), ch))
            continue;
        orders::TFutureEntrust w;
        w.FundId = a.FundId;
        w.AssetId = a.AssetId;
        w.InterCode = FData.vc_inter_code;
        w.MarketNo = FData.c_market_no;
        w.InvestType = QStringLiteral("a");
        w.StockholderId = ch.StockholderId;
        w.ReportSeat = ch.Seat;
        QString text;
        w.CombiId = orders::GetSchemaUnitCombi(a.FundId, a.AssetId, text);
        if (w.CombiId < 0 || !LoadFutureCanUseAmount(w))
            continue;
        // Fractions are cut per account before adding, since a part of a lot in one account can't
        // be joined with another's: 2.9 and 1.8 count as 3, not 4.
        LongClosable += std::trunc(w.LongAmount);
        ShortClosable += std::trunc(w.ShortAmount);
    }
}

// As current as the last LoadClosable, which means the last SetSchema; a send doesn't rely on it.
bool TfrmFutureQuickEntrustExample::CloseShown() const
{
    // The buy side closes short positions, the sell side long ones.
    return (IsBuying() ? ShortClosable : LongClosable) > 0;
}

// The change lives in the tile only.
void TfrmFutureQuickEntrustExample::SwapSide()
{
    // Starts as the present letter, so a reversal that writes nothing leaves the side as it is.
    QString reversed = FData.c_entrust_direction;
    GetReverseFutureDirection(FData.c_market_no, FData.c_entrust_direction, reversed);
    FData.c_entrust_direction = reversed;
    // The argument is the tile's own FData, as in the constructor, so code in SetSchema must not
    // clear FData before it has read the record.
    SetSchema(FData);
}

void TfrmFutureQuickEntrustExample::SetSideImages()
{
    const QByteArray side = IsBuying() ? "buy" : "sale";
    SetSkin(btnOk, side + "open");
    SetSkin(btnFalt, side + "close");
    SetSkin(btnOpenBig, side + "openbig");
}

void TfrmFutureQuickEntrustExample::ShowSide()
{
    btnBuy->setVisible(IsBuying());
    btnSale->setVisible(!IsBuying());
    const bool close = CloseShown();
    // A hot key of 0 means none is set, and the labels then stay empty.
    const QString key = FData.l_hot_key != 0
                            ? QStringLiteral("(") + orders::QuickHotKeyToText(FData.l_hot_key) + QLatin1Char(')')
                            : QString();
    // With nothing to close the big open button alone, the bar under it and no cost.
    btnOk->setVisible(close);
    btnFalt->setVisible(close);
    btnOpenBig->setVisible(!close);
    lblHotKeyOpen->setText(key);
    lblHotKeyFalt->setText(key);
    lblHotKeyOpenBig->setText(key);
    lblHotKeyOpen->setVisible(close);
    lblHotKeyFalt->setVisible(close);
    lblHotKeyOpenBig->setVisible(!close);
    // The labels lie on top of their buttons as siblings, so they are raised to be drawn above
    // them.
    for (QLabel* l : {lblHotKeyOpen, lblHotKeyFalt, lblHotKeyOpenBig})
        l->raise();
    // The open button sits at 110, so the bar goes to 147 under the cost box, or to 160 when that
    // box is hidden.
    pbDeal->move(pbDeal->x(), btnOk->y() + (close ? 37 : 50));
    pbCost->setVisible(close);
    pbCost->setText(QuickCostText(FData, IsBuying()));
}

// A new quote may change the length of the price texts, so the row is arranged again after the
// base has dealt with the quote.
void TfrmFutureQuickEntrustExample::ShowQuote(const orders::TTileQuote& Quote)
{
    TfrmQuickEntrustExample::ShowQuote(Quote);
    ArrangePriceLabels();
}

// Works from left to right, each control starting at the edge of the one before. QRect::right() is
// one less than the real edge, hence the + 1; the second number is the gap.
void TfrmFutureQuickEntrustExample::ArrangePriceLabels()
{
    const int top = 28;
    const auto width = [](QLabel* l, const char* sample, int At, int Wide, int Wider, int Other) {
        return QuickLabelWidth(l->fontMetrics().horizontalAdvance(QLatin1String(sample)), int(l->text().size()), At, Wide,
                               Wider, Other);
    };
    lblLastPrice->setGeometry(8, top, width(lblLastPrice, "0000.00", 8, 126, 144, 100), 24);
    imgPriceUpDown->move(lblLastPrice->geometry().right() + 1 + 2, top + 6);
    lblDiffPrice->setGeometry(imgPriceUpDown->geometry().right() + 1 + 1, top + 3,
                              width(lblDiffPrice, "00.00", 5, 35, 40, 30), 18);
    lblSplit->setGeometry(lblDiffPrice->geometry().right() + 1 + 1, top + 3, lblSplit->sizeHint().width(), 18);
    lblTargetPrice->setGeometry(lblSplit->geometry().right() + 1 + 2, top + 3, width(lblTargetPrice, "00.00", 8, 78, 89, 62),
                                18);
    int mark = lblTargetPrice->geometry().right() + 1 + 5;
    // Kept inside the tile: 2 pixels from its right edge at the most.
    if (mark + imgCanEntrust->width() > Client()->width() - 2)
        mark = Client()->width() - 2 - imgCanEntrust->width();
    imgCanEntrust->move(mark, top + 4);
}

// An order asked for through the equity tile's interface opens. Closing has its own entry,
// SendCloseOrders.
void TfrmFutureQuickEntrustExample::PlaceSchemaOrders()
{
    SendOpenOrders();
}

void TfrmFutureQuickEntrustExample::SendOpenOrders()
{
    SendSchemeOrders(true);
}

void TfrmFutureQuickEntrustExample::SendCloseOrders()
{
    SendSchemeOrders(false);
}

// Goes in three stages: build an order and a display line per account, stop or ask about what was
// found, then confirm the whole batch and report line by line. A return before ConfirmEntrustBatch
// leaves nothing sent.
bool TfrmFutureQuickEntrustExample::SendSchemeOrders(bool Open)
{
    // A hot key pressed again while the confirmation is up does not send a second batch.
    if (IsAddTile() || sending_)
        return false;
    sending_ = true;
    // Clears the flag on each way out, early returns and exceptions included. Without it one
    // stopped send would block the tile from then on.
    struct TDone {
        bool& flag;
        ~TDone() { flag = false; }
    } done{sending_};
    try {
        if (FData.pAccountList.empty()) {
            ShowInfoBox(QStringLiteral("账户数为0，无法下达委托！"), QStringLiteral("提示"));
            return false;
        }
        const QString direction = QuickOrderDirection(FData.c_market_no, FData.c_entrust_direction, Open);
        const QString dirName = DirectionName(FData.c_market_no, direction, TNameFallback::Code);
        const bool unitless = orders::IsUnitlessCompany();
        const int amount = int(Amount());
        const int multiple = ContractMultiple(FData.vc_inter_code);
        // Decided by the order's own letter: a buy-open schema's "Y" is checked against its
        // short closable lots, not against margin.
        const bool opening = IsFutureOpenDirection(FData.c_market_no, direction);
        QStringList shortages;
        QString kept;
        std::vector<orders::TFUTURE_ENTRUST> entrusts;
        std::vector<TManEntrustInfo> lines;
        // A copy, because the loop may erase accounts from FData.pAccountList, which would break
        // the iteration over that list.
        const std::vector<TSchemaAccount> accounts = FData.pAccountList;
        for (const TSchemaAccount& a : accounts) {
            QString text;
            const int combi = orders::GetSchemaUnitCombi(a.FundId, a.AssetId, text);
            if (combi == -1) {
                ShowInfoBox(QStringLiteral("帐户信息维护出错。"), QStringLiteral("提示"));
                return false;
            }
            // At -2 the account is dropped from the schema and the loop goes on, so one click
            // clears out the other accounts in that state too. The text in kept then stops the
            // batch after the loop.
            if (combi == -2) {
                QString failure;
                const bool removed = orders::RemoveSchemaUnits(FData.l_rapid_id, QString::number(a.AssetId), &failure) == 0;
                // The account leaves the tile's list whether or not RemoveSchemaUnits succeeded; a
                // failure there goes to the log.
                std::erase(FData.pAccountList, a);
                LogLine(text);
                if (!removed)
                    LogLine(failure);
                kept = text;
                continue;
            }
            orders::TFundChannelAndHolder ch;
            if (!orders::GetFundChannelAndHolder(a.FundId, FData.c_market_no, QStringLiteral("a"), ch)) {
                ShowInfoBox(ChannelFailure(ch), QStringLiteral("提示"));
                return false;
            }
            orders::TFutureEntrust w;
            w.FundId = a.FundId;
            w.AssetId = a.AssetId;
            w.CombiId = combi;
            w.InterCode = FData.vc_inter_code;
            w.MarketNo = FData.c_market_no;
            w.InvestType = QStringLiteral("a");
            w.StockholderId = ch.StockholderId;
            w.ReportSeat = ch.Seat;
            w.Multiplier = multiple;
            // Has to come before the margin, which multiplies by the ratio it loads.
            LoadFutureDepositRatio(w);
            QString line = FundName(a.FundId, TNameFallback::Code);
            if (!unitless)
                line += QLatin1Char('|') + AssetName(a.AssetId, TNameFallback::Code);
            line += QLatin1Char('|') + FData.vc_report_code + QLatin1Char('|') + FData.vc_stock_name + QLatin1Char('|') +
                    dirName + QLatin1Char('|');
            // A multiple of 300, 2 lots, a price of 4000 and a ratio of 0.1 give a margin of
            // 240,000. The cast makes the product a double from the start, so large lots don't
            // overflow an int.
            const double margin = double(multiple) * amount * FData.WorkPrice * w.DepositRatio;
            // A shortage doesn't end the loop: it becomes a row of one common question, so the
            // user sees the short accounts together and decides once.
            if (opening) {
                LoadFutureCanUseBalance(w, FData.WorkPrice);
                if (FloatGreater(margin, w.UsableDeposit))
                    shortages << line + QStringLiteral("占用保证金") + Money(margin) + QStringLiteral("大于可买保证金") +
                                     Money(w.UsableDeposit);
            } else {
                LoadFutureCanUseAmount(w);
                // "W" closes long lots, "Y" short ones.
                const double closable = direction == u"W" ? w.LongAmount : w.ShortAmount;
                // An amount equal to the closable lots passes.
                if (amount > closable)
                    shortages << line + QStringLiteral("委托数量") + Whole(amount) + QStringLiteral("大于可卖数量") +
                                     Whole(closable);
            }
            orders::TFUTURE_ENTRUST e;
            e.l_operator_no = OperatorNumber();
            e.l_fund_id = a.FundId;
            e.l_asset_id = a.AssetId;
            e.l_basecombi_id = combi;
            e.c_market_no = FData.c_market_no;
            e.vc_report_code = FData.vc_report_code;
            e.vc_inter_code = FData.vc_inter_code;
            e.vc_stockholder_id = ch.StockholderId;
            e.vc_report_seat = ch.Seat;
            e.vc_broker_no = ch.BrokerNo;
            e.vc_channel_no = ch.ChannelNo;
            e.c_launch_flag = QStringLiteral("G");
            e.c_entrust_direction = direction;
            e.l_entrust_amount = amount;
            e.en_entrust_price = FData.WorkPrice;
            e.c_price_type = FData.c_price_type;
            e.c_invest_type = QStringLiteral("a");
            // Ties the order to its schema by the same number the send log goes out under below.
            e.l_autotrade_no = FData.l_rapid_id;
            e.judgerisk = 1;
            entrusts.push_back(e);
            // One line per order, pushed right after it, so both lists have the same length and
            // order. The confirmation's outcome is read back from these lines.
            TManEntrustInfo l;
            l.Direction = direction;
            l.ReportCode = FData.vc_report_code;
            l.StockName = FData.vc_stock_name;
            l.Amount = amount;
            l.Price = FData.WorkPrice;
            l.ContractValue = double(multiple) * amount * FData.WorkPrice;
            l.Margin = margin;
            l.FundId = a.FundId;
            l.AssetId = a.AssetId;
            l.Market = FData.c_market_no;
            l.DepositRatio = w.DepositRatio;
            l.Multiplier = multiple;
            l.InterCode = FData.vc_inter_code;
            l.Holder = ch.StockholderId;
            l.CombiId = combi;
            l.Seat = ch.Seat;
            l.InvestType = e.c_invest_type;
            lines.push_back(l);
        }
        // Accounts were dropped, so the orders built for the others are given up too. The label
        // shows the new count and a further click sends for the shortened list.
        if (!kept.isEmpty()) {
            lblAccount->setText(orders::SchemaAccountCountText(FData.pAccountList, unitless));
            ShowInfoBox(kept, QStringLiteral("提示"));
            return false;
        }
        if (!shortages.isEmpty()) {
            // The columns must match the bars in the rows built above: five for a unitless
            // company, six when the unit has its own.
            const QString columns =
                unitless ? QStringLiteral("账户|55|1^证券代码|55|1^证券名称|55|1^委托方向|55|1^可用信息|270|1")
                         : QStringLiteral("账户|55|1^单元|55|1^证券代码|55|1^证券名称|55|1^委托方向|55|1^可用信息|220|1");
            if (!ShowErrorDlg(QStringLiteral("以下可用不足,是否继续下达委托?"), columns, shortages, 1, QString(), 500,
                              QStringLiteral("可用不足"), false, true, QString(), 0))
                return false;
        }
        if (entrusts.empty())
            return false;
        std::vector<orders::RSubscribeData> records;
        const int confirm = Host() ? Host()->Params.EntrustConfirm : 2;
        const int rc = ConfirmEntrustBatch(records, entrusts, confirm != 0, false, lines, false, true);
        // The code -3 alone doesn't mean the user declined: once a record came back or a line has
        // left State 0, the results are still logged.
        if (rc == -3 && records.empty() &&
            std::all_of(lines.begin(), lines.end(), [](const TManEntrustInfo& l) { return l.State == 0; }))
            return false;  // declined
        // The second argument is the last index and not the count, so three records pass 2.
        if (!records.empty())
            orders::TEntrustStoreHooks::SubscribeData(records, int(records.size()) - 1, QStringLiteral("1"));
        QStringList results;
        for (const TManEntrustInfo& l : lines) {
            // Success needs both no error and a positive serial number. Lines that meet this add
            // to the total: of two lines of 5 lots with one failing, the total grows by 5.
            const bool ok = l.ErrorCode == 0 && l.EntrustSerialNo > 0;
            if (ok)
                FData.EntrustTotal += l.Amount;
            QString account = FundName(l.FundId, TNameFallback::Code);
            if (!unitless)
                account += QLatin1Char('|') + AssetName(l.AssetId, TNameFallback::Code);
            results << QStringLiteral("[") + account + QStringLiteral("] ") + dirName + QLatin1Char(' ') + l.ReportCode +
                           QStringLiteral(" 委托数量:") + Whole(l.Amount) + QStringLiteral(" 委托价格:") +
                           FormatFloatMask(l.Price, u"#,##0.00") +
                           (ok ? QStringLiteral(" 委托下达成功，委托序号:") + QString::number(l.EntrustSerialNo)
                               : QStringLiteral(" 委托下达失败：") + l.ErrorText);
        }
        ShowDealHint();
        if (Host()) {
            // sendEvent delivers before it returns, so the message can live on the stack.
            orders::TQuickMessage log(orders::WM_QUICK_SENDLOG, FData.l_rapid_id);
            log.Lines = results;
            QCoreApplication::sendEvent(reinterpret_cast<QObject*>(Host()), &log);
        }
        return rc == 1;
    } catch (const KwError& e) {
        ShowInfoBox(e.message(), QStringLiteral("提示"));
        return false;
    }
}

}  // namespace futures
