/*
 * Builds the order-entry form shared by four futures tickets and reads the operator parameters
 * that steer it. The kind handed to the base constructor decides the object names, the layout and
 * which inputs exist; setupUi adds the inputs in sequence, a running row or column giving the next
 * one its place. The derived constructors then set an object name, load the settings and call
 * FormCreate, so no setting is known yet while the widgets are being built. The parameter button
 * opens a modal window, reloads the settings afterwards and passes the change on to the quotes,
 * the holdings and the host desk.
 */
#include "futures/lite/tickets/futureliteticket.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwradiobutton.h"
#include "framework/ui/controls/kwupdown.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "futures/holdings/futureholdingslite.h"
#include "futures/lite/desk/frmfutureparammainlite.h"
#include "futures/lite/desk/futuresdeallitedesk.h"
#include "futures/services/kwkeypad.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

#include <memory>
#include <tuple>
#include <utility>

namespace futures {

namespace {

// SettingsSection chooses between these two; the text is the lookup key itself, so changing a
// letter reads another section.
const QString kDeskSection = QStringLiteral("FutureEntrsut_Param");
const QString kOutsideSection = QStringLiteral("FutureStockHolding_Param");
// The position in this list is also the index into plus_.Blocks, so reordering the names moves the
// settings to other blocks.
const char* const kBlocks[8] = {"BuyKC", "SaleKC", "BuyPC", "SalePC", "ZYBuy", "ZSBuy", "ZYSale", "ZSSale"};

// The loaders' conversions: a boolean word or the default, an integer or the default, an
// integer with thousands commas removed (0 when not a number), a trimmed text.
bool BoolOf(const QString& Section, const QString& Key, bool Default)
{
    QString v;
    GetOperatorParam(Section, Key, QString(), v);
    v = v.trimmed().toLower();
    if (v == QLatin1String("1") || v == QLatin1String("true"))
        return true;
    if (v == QLatin1String("0") || v == QLatin1String("false"))
        return false;
    // An empty value or any other word ends here: "yes" gives Default, while " TRUE " was already
    // taken as true.
    return Default;
}

// Commas are not removed here, so "1,000" fails to parse and yields Default, where CountOf would
// return 1000.
int IntOf(const QString& Section, const QString& Key, int Default)
{
    QString v;
    GetOperatorParam(Section, Key, QString(), v);
    bool ok = false;
    const int n = v.trimmed().toInt(&ok);
    return ok ? n : Default;
}

// There is no default to pass: "1,200" gives 1200, and an empty or non-numeric text gives 0,
// indistinguishable from a stored 0.
int CountOf(const QString& Section, const QString& Key)
{
    QString v;
    GetOperatorParam(Section, Key, QString(), v);
    return v.remove(QLatin1Char(',')).trimmed().toInt();
}

// Adds no trimming of its own; callers that parse the text or test it for emptiness trim it
// themselves.
QString TextOf(const QString& Section, const QString& Key)
{
    QString v;
    GetOperatorParam(Section, Key, QString(), v);
    return v;
}

// Object names of the controls whose naming differs between the tickets. NamesOf fills the fields
// by position, so a field added or moved here must be matched in each of its lists.
struct TNames {
    const char *fund, *asset, *code, *lockFund, *lockAsset, *lockCode, *direction, *openClose, *buy, *sale, *pricePad,
        *amountPad;
};

// Horizontal leaves the switch by break and takes the return at the end, which also gives the
// function a value for a kind not listed.
TNames NamesOf(TLiteTicketKind Kind)
{
    switch (Kind) {
    case TLiteTicketKind::PlusStyleTwo:
    case TLiteTicketKind::ForAll:
        return {"bcFund1",
                "BcAsset1",
                "BcStockCode1",
                "bcLockFund1",
                "BcLockAsset1",
                "BcLockStockCode1",
                "bcEntrustDirection",
                "bcdctnryPK",
                "kwrbBuy",
                "kwrbSale",
                "kwKey",
                "kwkypdAmount"};
    case TLiteTicketKind::Single:
        return {"bcFund",       "bcAsset",          "bcStockCode",        "btnLockFund",
                "btnLockAsset", "btnLockStockCode", "bcEntrustDirection", "bcCloseType",
                "rbBuy",        "rbSale",           "kwkyPrice",          "kwkyAmount"};
    case TLiteTicketKind::Horizontal:
        break;
    }
    // The two null names stand for buy and sale: setupUi tests buy and creates neither the radio
    // buttons nor their lock for this ticket.
    return {"bcFund",         "bcAsset",     "bcStockCode", "btnLockFund", "btnLockAsset", "btnLockStockCode",
            "bcdtEntrustDir", "bcCloseType", nullptr,       nullptr,       "kwkyPrice",    "kwkyAmount"};
}

QString CaptionOf(TLiteTicketKind Kind)
{
    return Kind == TLiteTicketKind::PlusStyleTwo || Kind == TLiteTicketKind::ForAll ? QStringLiteral("增强交易")
                                                                                    : QStringLiteral("普通委托");
}

}  // namespace

// setupUi runs inside the base constructor, before a derived constructor has set DeskHosted or
// loaded any setting, so the layout may depend on the kind alone.
TfrmFutureLiteTicket::TfrmFutureLiteTicket(QWidget* owner, TLiteTicketKind Kind) : TKwForm(owner), kind_(Kind)
{
    SetCaption(CaptionOf(Kind));
    SetBorderStyle(TFormBorderStyle::bsNone);
    setupUi();
}

// Creates all controls once. The local lambdas share row, column and figures by reference, so the
// order of the calls is the order on screen, and moving a call also moves whatever is positioned
// relative to it.
void TfrmFutureLiteTicket::setupUi()
{
    const TNames n = NamesOf(kind_);
    const bool horizontal = kind_ == TLiteTicketKind::Horizontal;
    const bool enhanced = !Ordinary();
    pnlMain = new TPanel(Client());
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    pnlFooter = new TPanel(Client());
    pnlFooter->setObjectName(QStringLiteral("pnlFooter"));
    // Both branches are cast to QBoxLayout because the conditional needs one common type; the
    // spacing and stretch calls below work on either direction.
    auto* outer = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(Client()))
                             : static_cast<QBoxLayout*>(new QVBoxLayout(Client()));
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* grid = new QGridLayout(pnlMain);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(3);
    if (enhanced) {
        // Fields 5 pixels apart; the confirm panel 15 pixels under the last shown one.
        grid->setVerticalSpacing(kEnhancedGap);
        outer->addWidget(pnlMain);
        // The grid's own bottom margin already lies between the last field and the footer, so it
        // is taken off: with the gap of 15 and a margin of 4, 11 pixels are added.
        outer->addSpacing(kConfirmGap - grid->contentsMargins().bottom());
        outer->addWidget(pnlFooter);
        outer->addStretch(1);
    } else if (!horizontal) {
        // A page shorter than the stacked rows scrolls them instead of squeezing them.
        auto* scroll = new QScrollArea(Client());
        scroll->setObjectName(QStringLiteral("sbxMain"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(pnlMain);
        outer->addWidget(scroll, 1);
        outer->addWidget(pnlFooter);
    } else {
        // The inputs on the strip's first line (a second one for what does not fit), the
        // figures and the buttons on the line under them.
        grid->setContentsMargins(4, 2, 4, 2);
        grid->setVerticalSpacing(5);
        // A desk narrower than the strip's inputs scrolls them instead of squeezing them.
        auto* scroll = new QScrollArea(Client());
        scroll->setObjectName(QStringLiteral("sbxMain"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setWidget(pnlMain);
        // The footer is not added to the outer layout on this branch; it joins the line of figures
        // further down.
        outer->addWidget(scroll, 1);
        // The scroll range changes with the width of the desk or of the contents, and each such
        // change calls FitStrip.
        connect(scroll->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { FitStrip(); });
    }
    // The ordinary tickets keep a column for the unit an edit shows at its right, between the
    // input and its lock or stepper.
    const int perInput = enhanced ? 2 : 3, side = perInput - 1;
    // Position of the next input. The vertical tickets advance row and leave column at 0; the
    // horizontal one advances column by perInput and leaves row at 0.
    int row = 0, column = 0;
    // While this is set, place and unitRoom put their widgets on this line instead of in the grid.
    // It is set and cleared again only for the horizontal ticket.
    QHBoxLayout* figures = nullptr;
    // The vertical tickets stack their inputs; the horizontal one lines them up. On the vertical
    // ordinary ticket an input without a unit beside it (a picker, the contract, a figure to read)
    // also takes the unit's column: a unit's name or a long figure reads whole there.
    const auto place = [&](QWidget* w, QWidget* lock = nullptr, bool withUnit = false) {
        if (figures) {
            figures->addWidget(w);
            return;
        }
        // On the vertical ordinary ticket side is 2: a picker spans columns 0 and 1 with its lock
        // in 2, while an edit with a unit takes column 0 and leaves 1 free. On the strip an input
        // at column 6 has its lock at 8, and the next input starts at 9.
        grid->addWidget(w, row, column, 1, horizontal || withUnit ? 1 : side);
        if (lock)
            grid->addWidget(lock, row, column + side);
        if (horizontal)
            column += perInput;
        else
            ++row;
    };
    // Room for the unit the edit draws just right of itself.
    const auto unitRoom = [&](TBcEdit* e) {
        // The enhanced tickets have two columns per input and thus no unit column to widen.
        if (enhanced || !e->UnitVisible() || !e->UnitLabel())
            return;
        // The price's unit turns into the contract's currency ("人民币") once one is entered: room
        // for the box as it draws that text, frame and indent included. The other units keep theirs.
        QLabel* unit = e->UnitLabel();
        // The label's text is swapped only to measure the wider hint and is put back below, so the
        // user keeps seeing the original unit. With hints of 20 now and 42 for the currency, room
        // becomes 46.
        const QString shown = unit->text();
        const int now = unit->sizeHint().width();
        if (e == edtEntrustPrice)
            unit->setText(QStringLiteral("人民币"));
        const int room = qMax(now, unit->sizeHint().width()) + 4;
        unit->setText(shown);
        if (figures) {
            figures->addSpacing(room);
            return;
        }
        // The edit has already been placed, so column points past it: for an edit at column 12
        // column is now 15, and 15 - 3 + 1 gives 13, the unit's column.
        const int at = horizontal ? column - perInput + 1 : 1;
        // On the vertical ticket the rows share column 1, so the widest unit so far has to win
        // over a narrower one that comes later.
        grid->setColumnMinimumWidth(at, qMax(room, grid->columnMinimumWidth(at)));
    };
    // A lock button takes no focus, so clicking it leaves the cursor in the input being edited.
    const auto lockButton = [this](const char* name) {
        auto* b = new QPushButton(QStringLiteral("锁定"), pnlMain);
        b->setObjectName(QLatin1String(name));
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedWidth(40);
        return b;
    };

    if (Ordinary()) {
        InvestType = new TBcDictionary(pnlMain);
        InvestType->setObjectName(QStringLiteral("bcInvestType"));
        InvestType->SetCaption(QStringLiteral("投资类型"));
        InvestType->DictionaryNo = QStringLiteral("40351");
        InvestType->CustomValue()->SetInclude(QStringLiteral("a,b"));
        // Only this ordinary ticket gets a lock for the investment type. On the horizontal one the
        // pointer must already be null here, since place adds whatever lock it is given.
        if (kind_ == TLiteTicketKind::Single)
            LockInvestType = lockButton("bclockInvestType");
        place(InvestType, LockInvestType);
    }
    // The order type heads the enhanced tickets' inputs.
    if (enhanced) {
        EntrustType = new TBcDictionary(pnlMain);
        EntrustType->setObjectName(QStringLiteral("bcdctnryEntrustType"));
        EntrustType->SetCaption(QStringLiteral("下单类型"));
        EntrustType->DictionaryNo = QStringLiteral("60101");
        LockEntrustType = lockButton("btnLockEntrustType");
        place(EntrustType, LockEntrustType);
    }
    AccountPicker = new TBcFund(pnlMain);
    AccountPicker->setObjectName(QLatin1String(n.fund));
    AccountPicker->SetCaption(QStringLiteral("账    户"));
    AccountPicker->MarketLimit = QStringLiteral("3,4,7,9");
    AccountPicker->RightLimit = TRightLimit::rlOperate;
    LockAccount = lockButton(n.lockFund);
    place(AccountPicker, LockAccount);
    UnitPicker = new TBcAsset(pnlMain);
    UnitPicker->setObjectName(QLatin1String(n.asset));
    UnitPicker->SetCaption(QStringLiteral("单    元"));
    UnitPicker->RightLimit = TRightLimit::rlOperate;
    LockUnit = lockButton(n.lockAsset);
    place(UnitPicker, LockUnit);
    ContractBox = new TBcStockCode(pnlMain);
    ContractBox->setObjectName(QLatin1String(n.code));
    ContractBox->SetCaptionCode(QStringLiteral("合约代码"));
    ContractBox->SetCaptionName(QStringLiteral("合约名称"));
    ContractBox->StockSelecterType = TStockSelecterType::sstStockQH;
    ContractBox->SetMarketLimit(QStringLiteral("3,4,7,9"));
    ContractBox->SetSearchBtnVisible(false);
    // One line on the strip: the name beside the code.
    if (horizontal)
        ContractBox->SetCodePosition(TCodePosition::cpLeft);
    LockContract = lockButton(n.lockCode);
    place(ContractBox, LockContract);
    if (n.buy) {
        // The holder widget is not kept in a member; the enhanced branch below finds it again as
        // the parent of BuyRadio.
        auto* radios = new QWidget(pnlMain);
        auto* line = new QHBoxLayout(radios);
        line->setContentsMargins(0, 0, 0, 0);
        BuyRadio = new TKwRadioButton(QStringLiteral("买[B]"), radios);
        BuyRadio->setObjectName(QLatin1String(n.buy));
        SaleRadio = new TKwRadioButton(QStringLiteral("卖[S]"), radios);
        SaleRadio->setObjectName(QLatin1String(n.sale));
        line->addWidget(BuyRadio);
        line->addWidget(SaleRadio);
        btnLockBuySale = lockButton(kind_ == TLiteTicketKind::ForAll ? "BcLockEntrustDirection1" : "btnLockBuySale");
        // The enhanced tickets wait with this pair, because it goes into pnlEntDir together with
        // the direction picker.
        if (!enhanced)
            place(radios, btnLockBuySale);
    }
    DirectionPicker = new TBcEntrustDirection(pnlMain);
    DirectionPicker->setObjectName(QLatin1String(n.direction));
    DirectionPicker->SetCaption(QStringLiteral(" 买    卖"));
    DirectionPicker->CustomValue()->SetInclude(QStringLiteral("1,2"));
    // The strip has no lock for the direction, and place accepts the null and leaves that cell
    // empty.
    LockDirection = horizontal ? nullptr : lockButton("btnLockEntir");
    OpenClosePicker = new TBcDictionary(pnlMain);
    OpenClosePicker->setObjectName(QLatin1String(n.openClose));
    OpenClosePicker->SetCaption(horizontal ? QStringLiteral(" 开    平") : QStringLiteral("开    平"));
    OpenClosePicker->DictionaryNo = QStringLiteral("60100");
    OpenClosePicker->CustomValue()->SetInclude(QStringLiteral("K,P,J"));
    LockOpenClose = lockButton(enhanced ? "btnLockPK" : "btnLockCloseType");
    if (enhanced) {
        // The direction row on top, the open/close row 5 pixels under it; the type sets the
        // panel's height to the rows it shows.
        pnlEntDir = new QWidget(pnlMain);
        pnlEntDir->setObjectName(QStringLiteral("pnlEntDir"));
        auto* rows = new QGridLayout(pnlEntDir);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setHorizontalSpacing(grid->horizontalSpacing());
        rows->setVerticalSpacing(kEnhancedGap);
        rows->setAlignment(Qt::AlignTop);
        rows->addWidget(BuyRadio->parentWidget(), 0, 0);
        rows->addWidget(btnLockBuySale, 0, 1);
        // The picker shares its cell with the radio buttons, as the two locks share theirs. Only
        // one of the two pairs may be visible at a time, or they are drawn over each other.
        rows->addWidget(DirectionPicker, 0, 0);
        rows->addWidget(LockDirection, 0, 1);
        rows->addWidget(OpenClosePicker, 1, 0);
        rows->addWidget(LockOpenClose, 1, 1);
        pnlEntDir->setFixedHeight(kEntDirHeight);
        // Added directly instead of through place because the panel spans both the input and the
        // lock column; row therefore has to be advanced by hand.
        grid->addWidget(pnlEntDir, row++, 0, 1, 2);
    } else {
        place(DirectionPicker, LockDirection);
        place(OpenClosePicker, LockOpenClose);
    }
    // e refers to the member pointer itself, so the new edit is stored in it before the
    // comparisons below. That is how price and amount are recognised as the edits that leave the
    // unit's column free.
    const auto edit = [&](TBcEdit*& e, const char* name, const char* caption, const char* unit, TKwEditKind kind) {
        e = new TBcEdit(pnlMain);
        e->setObjectName(QLatin1String(name));
        e->SetCaption(QString::fromUtf8(caption));
        e->SetUnitVisible(true);
        e->SetUnitCaption(QString::fromUtf8(unit));
        e->ValueEdit()->SetKind(kind);
        // A caption wider than the label's room would be cut at its left.
        e->SetLabelWidth(qMax(e->LabelWidth(), e->Label()->sizeHint().width() + 1));
        place(e, nullptr, e == edtEntrustPrice || e == edtEntrustAmount);
        // Has to follow place: on the strip unitRoom counts back from the advanced column, and on
        // the figures line it appends the space behind the edit just added.
        unitRoom(e);
    };
    // Each stepper beside its edit: its arrows step the value and it stays where it is.
    const auto stepper = [&](QSpinBox*& box, const char* name) {
        box = new TKwUpDown(pnlMain);
        box->setObjectName(QLatin1String(name));
        box->setFocusPolicy(Qt::NoFocus);
        box->setFixedWidth(17);
        if (!enhanced)
            box->setFixedHeight(22);
        // Resting at 0 between -1 and 1 leaves one step free in both directions; a spin box
        // standing at a limit would disable the arrow on that side.
        box->setRange(-1, 1);
        box->setValue(0);
        // place has already moved on, so the stepper goes back to the edit just added. Vertically
        // that is row - 1, in column 2 on the ordinary ticket and 1 on the enhanced ones; on the
        // strip, with column now 15, it is column 14.
        grid->addWidget(box, horizontal ? row : row - 1, horizontal ? column - 1 : column + side);
    };
    edit(edtEntrustPrice, "edtEntrustPrice", "委托价格", "点", TKwEditKind::keNumeric);
    edtEntrustPrice->SetEditStyle(TEditStyle::esFrozen);
    stepper(udPrice, "udPrice");
    MarketButton = new QPushButton(QStringLiteral("市价"), pnlMain);
    MarketButton->setObjectName(enhanced ? QStringLiteral("btnLastPrice") : QStringLiteral("btnMarketPrice"));
    MarketButton->setFocusPolicy(Qt::NoFocus);
    MarketButton->setFixedWidth(40);
    // On the vertical ordinary ticket the market button and the quick amounts sit at the right
    // of their rows, past the stepper.
    const auto besideRow = [&](QWidget* w) {
        if (enhanced || horizontal)
            place(w);
        else
            grid->addWidget(w, row - 1, side + 1);
    };
    besideRow(MarketButton);
    edit(edtEntrustAmount, "edtEntrustAmount", "委托数量", "手", TKwEditKind::keInteger);
    edtEntrustAmount->SetValue(QStringLiteral("0"));
    stepper(udAmount, "udAmount");
    pnlAmount = new TPanel(pnlMain);
    pnlAmount->setObjectName(QStringLiteral("pnlAmount"));
    btnAmount_All = new QPushButton(QStringLiteral("全部"), pnlAmount);
    btnAmount_All->setObjectName(QStringLiteral("btnAmount_All"));
    btnAmount_2 = new QPushButton(QStringLiteral("1/2"), pnlAmount);
    btnAmount_2->setObjectName(QStringLiteral("btnAmount_2"));
    btnAmount_3 = new QPushButton(QStringLiteral("1/3"), pnlAmount);
    btnAmount_3->setObjectName(QStringLiteral("btnAmount_3"));
    // The three buttons lie on the same 40 by 22 spot that fills the panel, and the last two start
    // hidden. Mouse tracking delivers move events even while no button is pressed.
    for (QPushButton* b : {btnAmount_All, btnAmount_2, btnAmount_3}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setGeometry(0, 0, 40, 22);
        b->setMouseTracking(true);
    }
    btnAmount_2->hide();
    btnAmount_3->hide();
    pnlAmount->setFixedSize(40, 22);
    besideRow(pnlAmount);
    if (enhanced) {
        // Must leave pnlCondition created, since the next statement places it.
        BuildConditionFields();
        place(pnlCondition);
    }
    if (horizontal) {
        auto* pnlCanUse = new QWidget(pnlMain);
        pnlCanUse->setObjectName(QStringLiteral("pnlCanUse"));
        // From here on the figures go on this line. It sits in grid row 2 across all columns,
        // which keeps row 1 free for the inputs that do not fit on the first.
        figures = new QHBoxLayout(pnlCanUse);
        figures->setContentsMargins(0, 0, 0, 0);
        figures->setSpacing(3);
        grid->addWidget(pnlCanUse, 2, 0, 1, -1);
    }
    edit(edtdeposit, "edtdeposit", "保 证 金", "元", TKwEditKind::keCurrency);
    edtdeposit->SetReadOnly(true);
    // Figures to read: the focus passes them by.
    edtdeposit->ValueEdit()->setFocusPolicy(Qt::NoFocus);
    // ForAll shows no contract value, so edtBalance is not created there; the formatting loops
    // below test for null for that reason.
    if (kind_ != TLiteTicketKind::ForAll) {
        edit(edtBalance, "edtBalance", "合约市值", "元", TKwEditKind::keCurrency);
        edtBalance->SetReadOnly(true);
        edtBalance->ValueEdit()->setFocusPolicy(Qt::NoFocus);
    }
    if (Ordinary()) {
        // Wraps edit for the ordinary tickets' figures that are read and not typed: the same
        // placing and unit handling, then read-only and out of the focus order.
        const auto shown = [&](TBcEdit*& e, const char* name, const char* caption, const char* unit) {
            edit(e, name, caption, unit, TKwEditKind::keNumeric);
            e->SetReadOnly(true);
            e->ValueEdit()->setFocusPolicy(Qt::NoFocus);
        };
        shown(bcdtCanUseAmount, "bcdtCanUseAmount", "可买数量", "手");
        shown(bcdtCanUseBalance, "bcdtCanUseBalance", horizontal ? "可用金额" : "可用保证金", "元");
        shown(bcdtLongAmount, "bcdtLongAmount", "多头可平", "手");
        shown(bcdtShortAmount, "bcdtShortAmount", "空头可平", "手");
        if (horizontal) {
            // The tuples hold the addresses of the member pointers, so the assignment through e
            // fills the members. These two boxes set no unit, and so skip the edit lambda and its
            // unit room.
            for (auto [e, name, caption] : {std::tuple{&bcdtUpPrice, "bcdtUpPrice", "涨 停 价"},
                                            std::tuple{&bcdtDownPrice, "bcdtDownPrice", "跌 停 价"}}) {
                *e = new TBcEdit(pnlMain);
                (*e)->setObjectName(QString::fromLatin1(name));
                (*e)->SetCaption(QString::fromUtf8(caption));
                (*e)->SetReadOnly(true);
                (*e)->ValueEdit()->setFocusPolicy(Qt::NoFocus);
                place(*e);
            }
            // The stretch takes the spare width, which pushes the footer with its buttons to the
            // right end of the figures line.
            figures->addStretch(1);
            figures->addWidget(pnlFooter);
            // Cleared so that the next place call goes back to the grid; the line itself lives on
            // in its panel's layout.
            figures = nullptr;
        } else {
            shown(bcdtLastPrice, "bcdtLastPrice", "最 新 价", "");
            shown(bcdtBuyPrice1, "bcdtBuyPrice1", "买 一 价", "");
            shown(bcdtSalePrice1, "bcdtSalePrice1", "卖 一 价", "");
            shown(bcdtBuyAmount1, "bcdtBuyAmount1", "买一数量", "手");
            shown(bcdtSaleAmount1, "bcdtSaleAmount1", "卖一数量", "手");
        }
        bcdtRemark = new TBcEdit(pnlMain);
        bcdtRemark->setObjectName(QStringLiteral("bcdtRemark"));
        bcdtRemark->SetCaption(horizontal ? QStringLiteral(" 备    注") : QStringLiteral("备    注"));
        place(bcdtRemark);
        // The horizontal row has no room for it.
        if (horizontal) {
            // The edit is still created and merely hidden, so bcdtRemark is a valid pointer on
            // both ordinary tickets.
            bcdtRemark->hide();
            // place has advanced column past the remark, so this stretches an empty column behind
            // the inputs, which keeps them together at the left.
            grid->setColumnStretch(column, 1);
        }
    }
    // Read as the desk's figures: money with separators and two decimals, lots grouped.
    for (TBcEdit* e : {edtdeposit, edtBalance, bcdtCanUseBalance})
        if (e) {
            // An amount of 1234567.5 reads 1,234,567.50. The null test lets one list serve the
            // four tickets, although the enhanced ones have no bcdtCanUseBalance.
            e->ValueEdit()->SetNumericPrec(2);
            e->ValueEdit()->DisplayFormat = QStringLiteral("#,##0.00");
        }
    // The best bid and ask amounts exist only on the vertical ordinary ticket and the other three
    // on both ordinary ones, hence the null test. 12500 lots read 12,500.
    for (TBcEdit* e : {bcdtCanUseAmount, bcdtLongAmount, bcdtShortAmount, bcdtBuyAmount1, bcdtSaleAmount1})
        if (e)
            e->ValueEdit()->DisplayFormat = QStringLiteral("#,##0");
    // The keypads belong to the form itself and are in no layout, so they take no room among the
    // inputs.
    PricePad = new TKwKeyPad(this);
    PricePad->setObjectName(QLatin1String(n.pricePad));
    PricePad->SetKeyPadKind(TKeyPadKind::kpkPrice);
    AmountPad = new TKwKeyPad(this);
    AmountPad->setObjectName(QLatin1String(n.amountPad));
    AmountPad->SetKeyPadKind(TKeyPadKind::kpkAmount);
    if (enhanced) {
        pnlread = new TPanel(pnlMain);
        pnlread->setObjectName(QStringLiteral("pnlread"));
        pnlread->setFixedWidth(252);
        // Keeps its row in the grid while hidden, the last one under the conditions and the
        // figures.
        pnlread->hide();
        place(pnlread);
    }

    if (!enhanced) {
        // A picker keeps room to read its choice.
        for (TBaseControl* p : {static_cast<TBaseControl*>(InvestType), static_cast<TBaseControl*>(AccountPicker),
                                static_cast<TBaseControl*>(UnitPicker), static_cast<TBaseControl*>(DirectionPicker),
                                static_cast<TBaseControl*>(OpenClosePicker)}) {
            // The combo is sized by a fixed number of characters instead of by its longest entry,
            // so a long account or unit name cannot widen the whole ticket.
            p->Combo()->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            p->Combo()->setMinimumContentsLength(5);
            p->setMinimumWidth(p->LabelWidth() + p->Combo()->minimumSizeHint().width());
        }
        // Each row at its controls' height, 5 pixels apart, the free height under the last.
        grid->setVerticalSpacing(5);
        // Works on what the grid holds at this moment, so it has to come after the last place
        // call; a widget added later would keep its own vertical policy and could stretch.
        for (int i = 0; i < grid->count(); ++i)
            if (QWidget* w = grid->itemAt(i)->widget()) {
                QSizePolicy p = w->sizePolicy();
                p.setVerticalPolicy(QSizePolicy::Fixed);
                w->setSizePolicy(p);
            }
        // rowCount is one past the last row, so an empty row gets the stretch: with rows 0 to 19
        // filled, row 20 takes the free height.
        grid->setRowStretch(grid->rowCount(), 1);
    }

    auto* footer = new QHBoxLayout(pnlFooter);
    if (horizontal)
        footer->setContentsMargins(6, 0, 0, 0);
    else
        footer->setContentsMargins(6, 3, 6, 3);
    sbSetParam = new QPushButton(QStringLiteral("参数定制"), pnlFooter);
    sbSetParam->setObjectName(QStringLiteral("sbSetParam"));
    sbSetParam->setFocusPolicy(Qt::NoFocus);
    // Entering "确定" checks every input before it.
    auto* yes = new TKwBitBtn(QStringLiteral("确定"), pnlFooter);
    yes->ZEditMode = TKwEditMode::emValidFrame;
    btnYes = yes;
    btnYes->setObjectName(QStringLiteral("btnYes"));
    btnNo = new QPushButton(QStringLiteral("重置"), pnlFooter);
    btnNo->setObjectName(QStringLiteral("btnNo"));
    footer->addWidget(sbSetParam);
    footer->addStretch();
    // Created for this kind only; the connection below depends on the pointer being null for the
    // others.
    if (kind_ == TLiteTicketKind::Single) {
        btnCheckRisk = new QPushButton(QStringLiteral("试算风险"), pnlFooter);
        btnCheckRisk->setObjectName(QStringLiteral("btnCheckRisk"));
        footer->addWidget(btnCheckRisk);
    }
    footer->addWidget(btnYes);
    footer->addWidget(btnNo);
    // The strip holds two lines of inputs and the buttons' line.
    if (horizontal)
        for (QWidget* b : {static_cast<QWidget*>(sbSetParam), static_cast<QWidget*>(btnYes), static_cast<QWidget*>(btnNo)})
            b->setFixedHeight(24);
    connect(sbSetParam, &QPushButton::clicked, this, [this] { sbSetParamClick(); });
    connect(btnNo, &QPushButton::clicked, this, [this] { ResetTicket(); });
    connect(btnYes, &QPushButton::clicked, this, [this] { btnYesClick(); });
    if (btnCheckRisk)
        connect(btnCheckRisk, &QPushButton::clicked, this, [this] { btnCheckRiskClick(); });
    // Both calls come after the inputs, locks and footer buttons have been created, and should
    // stay behind any control added later.
    BindChecks();
    BindLocks();

    // The horizontal ticket gets neither action, so whoever triggers them must allow for their
    // absence there.
    if (!horizontal) {
        // No key of their own: the five-panel desk's Ctrl+U and Ctrl+L run them.
        actCtrlAltU = new QAction(this);
        actCtrlAltU->setObjectName(QStringLiteral("actCtrlAltU"));
        connect(actCtrlAltU, &QAction::triggered, this, [this] { UnlockAllFields(); });
        actCtrlAltL = new QAction(this);
        actCtrlAltL->setObjectName(QStringLiteral("actCtrlAltL"));
        connect(actCtrlAltL, &QAction::triggered, this, [this] { LockFocusedField(); });
        addAction(actCtrlAltU);
        addAction(actCtrlAltL);
    }
}

// The result depends on DeskHosted for the Single kind, so that flag must be set before the first
// load. The other three kinds read the desk's section in all cases.
QString TfrmFutureLiteTicket::SettingsSection() const
{
    return kind_ == TLiteTicketKind::Single && !DeskHosted ? kOutsideSection : kDeskSection;
}

// Reads into fresh local records and assigns them at the end, so a setting this kind does not read
// goes back to the record's initial value on each load. chkStock_ and plus_ are written directly
// instead.
void TfrmFutureLiteTicket::LoadTicketSettings()
{
    const QString s = SettingsSection();
    const auto key = [](const char* k) { return QLatin1String(k); };
    RFuturesDealLite g;
    RKPCangTicketLite k;
    g.chkInvestType = BoolOf(s, key("chkInvestType"), false);
    g.dirInvestType = TextOf(s, key("dirInvestType"));
    // The commas go before the conversion: "1,000.5" becomes 1000.5, and a text that is not a
    // number becomes 0.
    g.edtdefaultopenamount = TextOf(s, key("edtdefaultopenamount")).remove(QLatin1Char(',')).trimmed().toDouble();
    g.chkMoneyUnit = BoolOf(s, key("chkMoneyUnit"), false);
    g.chkKeyboard = BoolOf(s, key("chkKeyboard"), false);
    k.sBuyKPCEntr = TextOf(s, key("sBuyKPCEntr"));
    k.iBuyKPCEntr = IntOf(s, key("iBuyKPCEntr"), 0);
    k.sSaleKPCEntr = TextOf(s, key("sSaleKPCEntr"));
    k.iSaleKPCEntr = IntOf(s, key("iSaleKPCEntr"), 0);
    k.chkKPCSecond = BoolOf(s, key("chkKPCSecond"), false);
    k.chkKPCSuccess = BoolOf(s, key("chkKPCSuccess"), false);
    k.chkPCSet2 = BoolOf(s, key("chkPCSet2"), false);
    k.chkPreToday = BoolOf(s, key("chkPreToday"), false);
    chkStock_ = BoolOf(s, key("chkStock"), false);
    g.edtAmount1 = IntOf(s, key("edtAmount1"), 0);
    g.edtAmount2 = IntOf(s, key("edtAmount2"), 0);
    g.sBuyKPCBase = TextOf(s, key("sBuyKPCBase"));
    g.iBuyKPCBase = IntOf(s, key("iBuyKPCBase"), 0);
    g.sSaleKPCBase = TextOf(s, key("sSaleKPCBase"));
    g.iSaleKPCBase = IntOf(s, key("iSaleKPCBase"), 0);
    // The two confirmation settings come from their own functions and not from the section read
    // here.
    g.ResConfirm = GetResConfirm();
    g.SecConfirm = GetSecConfirm();
    if (!Ordinary()) {
        g.chkPlusExpand = BoolOf(s, key("chkPlusExpand"), false);
        g.bdtPlusType = TextOf(s, key("bdtPlusType"));
        g.chkEntrustDirStyle = BoolOf(s, key("chkEntrustDirStyle"), false);
        g.chkPlusOffset = BoolOf(s, key("chkPlusOffset"), false);
        for (int i = 0; i < 8; ++i) {
            const QString x = QLatin1String(kBlocks[i]);
            RPlusTradeBlock& b = plus_.Blocks[i];
            // For the first block the five keys are sBuyKCTrigger, iBuyKCTimes, sBuyKC,
            // sBuyKCTPrice and iBuyKC: the prefix tells text from number, and the bare name holds
            // both the comparison and the ticks.
            b.Trigger = TextOf(s, QLatin1Char('s') + x + QStringLiteral("Trigger"));
            b.Times = CountOf(s, QLatin1Char('i') + x + QStringLiteral("Times"));
            b.Compare = TextOf(s, QLatin1Char('s') + x);
            b.PriceKind = TextOf(s, QLatin1Char('s') + x + QStringLiteral("TPrice"));
            b.Ticks = CountOf(s, QLatin1Char('i') + x);
        }
    } else {
        if (kind_ == TLiteTicketKind::Single) {
            g.chkEntrustDirStyle = BoolOf(s, key("chkEntrustDirStyle"), false);
            // On unless stored as off, unlike its neighbours: an operator who never saved the
            // setting gets true. The same holds for chkPriceAmountNoReset below.
            g.chkClearHQ = BoolOf(s, key("chkClearHQ"), true);
            g.chkSimulateMP = BoolOf(s, key("chkSimulateMP"), false);
            g.chkNotResetPriceType = BoolOf(s, key("chkNotResetPriceType"), false);
        }
        g.bscInputOrder = IntOf(s, key("bscInputOrder"), 0);
        g.chkShowRemark = BoolOf(s, key("chkShowRemark"), false);
        g.chkPriceAmountNoReset = BoolOf(s, key("chkPriceAmountNoReset"), true);
        g.chkIntelligentKP = BoolOf(s, key("chkIntelligentKP"), false);
        g.chkRisk = BoolOf(s, key("chkRisk"), false);
        // The ordinary tickets buy at the best ask and sell at the best bid until told otherwise.
        const auto orDefault = [](QString& v, const QString& d) {
            if (v.trimmed().isEmpty())
                v = d;
        };
        // Must follow the reads above. A text of blanks counts as empty too and is replaced, while
        // any other stored text stays exactly as it was read.
        orDefault(k.sBuyKPCEntr, QStringLiteral("卖一价"));
        orDefault(g.sBuyKPCBase, QStringLiteral("卖一价"));
        orDefault(k.sSaleKPCEntr, QStringLiteral("买一价"));
        orDefault(g.sSaleKPCBase, QStringLiteral("买一价"));
    }
    general_ = g;
    openClose_ = k;
}

// Gives the number handed to the parameter window's SetMode. A hosted Single ticket shares mode 1
// with ForAll; on its own it uses 3, matching the separate section its settings come from.
int TfrmFutureLiteTicket::ParamMode() const
{
    switch (kind_) {
    case TLiteTicketKind::PlusStyleTwo:
        return 0;
    case TLiteTicketKind::ForAll:
        return 1;
    case TLiteTicketKind::Single:
        return DeskHosted ? 1 : 3;
    case TLiteTicketKind::Horizontal:
        break;
    }
    return 2;
}

void TfrmFutureLiteTicket::sbSetParamClick()
{
    // Kept from before the reload so that Relayout can compare the old settings with the new ones.
    const RFuturesDealLite before = general_;
    {
        auto window = std::make_unique<TfrmFutureParamMainLite>(nullptr);
        window->SetMode(ParamMode());
        paramWindow_ = window.get();
        // exec runs its own event loop, during which paramWindow_ gives access to the open window.
        // The guard is declared after the window and so destroyed first: the pointer is null
        // before the window is deleted, also when an exception leaves the block.
        struct TClear {
            TfrmFutureParamMainLite*& p;
            ~TClear() { p = nullptr; }
        } clear{paramWindow_};
        window->exec();
    }
    // The result does not matter: the settings are read again either way.
    LoadTicketSettings();
    // This ticket needs only its own settings again; the quotes, the holdings and the desk are
    // left alone.
    if (kind_ == TLiteTicketKind::PlusStyleTwo)
        return;
    if (quotes_)
        quotes_->LoadQuoteLiteParams();
    if (holding_)
        holding_->LoadHoldingLiteParams();
    // The fallback in HostDesk may find no desk, in which case there is no asset panel to update.
    if (TfrmFuturesDealLiteDesk* desk = HostDesk()) {
        desk->LoadShowAssetPanel();
        desk->UpdateAssetPanel();
    }
    if (Ordinary())
        Relayout(before);
}

// A desk found for this very ticket wins. Failing that, the current desk of the matching layout is
// used: the horizontal one for the strip, the five-panel one for the other kinds.
TfrmFuturesDealLiteDesk* TfrmFutureLiteTicket::HostDesk()
{
    if (TfrmFuturesDealLiteDesk* desk = TfrmFuturesDealLiteDesk::HostOf(this))
        return desk;
    return kind_ == TLiteTicketKind::Horizontal ? CurrentHorizontalDesk() : CurrentFiveMainDesk();
}

// ---- the four tickets ------------------------------------------------------------------

TfrmFuturePlusTradeStyleTwo::TfrmFuturePlusTradeStyleTwo(QWidget* owner)
    : TfrmFutureLiteTicket(owner, TLiteTicketKind::PlusStyleTwo)
{
    setObjectName(QStringLiteral("frmFuturePlusTradeStyleTwo"));
    // The base constructor has already built the widgets by now. FormCreate comes last so that it
    // runs with both the controls and the settings in place; the other three constructors keep the
    // same order.
    LoadTicketSettings();
    FormCreate();
}

TfrmFuturesDealForAllLite::TfrmFuturesDealForAllLite(QWidget* owner) : TfrmFutureLiteTicket(owner, TLiteTicketKind::ForAll)
{
    setObjectName(QStringLiteral("frmFuturesDealForAllLite"));
    LoadTicketSettings();
    FormCreate();
}

TfrmFutureSingleEntrustLite::TfrmFutureSingleEntrustLite(QWidget* owner, bool Hosted)
    : TfrmFutureLiteTicket(owner, TLiteTicketKind::Single)
{
    setObjectName(QStringLiteral("frmFutureSingleEntrustLite"));
    // Has to precede LoadTicketSettings, which asks SettingsSection for the section: set later, a
    // hosted ticket would read the parameters of the stand-alone one.
    DeskHosted = Hosted;
    LoadTicketSettings();
    FormCreate();
}

TfrmFutureSingleHorizontal::TfrmFutureSingleHorizontal(QWidget* owner)
    : TfrmFutureLiteTicket(owner, TLiteTicketKind::Horizontal)
{
    setObjectName(QStringLiteral("frmFutureSingleHorizontal"));
    LoadTicketSettings();
    FormCreate();
}

// The strip keeps each figure's box wide enough for a figure in the tens of millions (money), a
// hundred thousand lots or the two limit prices, as the skin draws the box: the strip scrolls
// rather than cut it.
void TfrmFutureLiteTicket::HoldFigureRoom()
{
    // Only the strip lines its figures up side by side, where they compete for width; the other
    // kinds return untouched.
    if (kind_ != TLiteTicketKind::Horizontal)
        return;
    const QString money = QStringLiteral("99,999,999.99"), lots = QStringLiteral("999,999"),
                  limits = QStringLiteral("99999.9/99999.9"), limit = QStringLiteral("99999.9");
    // Pairs each box with a pointer to its widest sample text; the pointers stay valid because the
    // samples live until the function returns.
    for (const auto& [box, widest] :
         {std::pair{edtdeposit, &money}, std::pair{edtBalance, &money}, std::pair{bcdtCanUseBalance, &money},
          std::pair{bcdtCanUseAmount, &lots}, std::pair{bcdtLongAmount, &lots}, std::pair{bcdtShortAmount, &lots},
          std::pair{bcdtUpPrice, &limits}, std::pair{bcdtDownPrice, &limit}}) {
        if (!box)
            continue;
        // The edit draws its text inside its frame's contents, less its text margins and two
        // pixels at each side, with the cursor after it.
        QLineEdit* value = box->ValueEdit();
        QStyleOptionFrame opt;
        opt.initFrom(value);
        // The width of 100 is only a probe: the style reports how much of it is left for the
        // contents, and the difference is the frame. If 96 remain, frame is 4.
        opt.rect = QRect(0, 0, 100, value->height());
        opt.lineWidth = value->hasFrame() ? value->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, value) : 0;
        const int frame = 100 - value->style()->subElementRect(QStyle::SE_LineEditContents, &opt, value).width();
        const QMargins margins = value->textMargins();
        // The 4 covers two pixels at each side and the 1 the cursor. A label of 60, a text of 80,
        // a frame of 4 and no margins give a minimum of 149. The text width uses the edit's
        // current font, so a later font change calls for a new run.
        box->setMinimumWidth(box->LabelWidth() + value->fontMetrics().horizontalAdvance(*widest) + frame + margins.left() +
                             margins.right() + 4 + 1);
    }
}

}  // namespace futures
