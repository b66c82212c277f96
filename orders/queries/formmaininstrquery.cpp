/*
 * Loads an operator's trading instructions with one SQL statement and shows them as a two-level
 * tree, with a summary row above the lines that share an instruction number. A load runs
 * BeginLoading, LoadInstructions and EndLoading: the flat set kwqrybase gets its derived fields
 * first, then opening kwtrqrybase adds the summary rows and hangs the nodes. Later changes go the
 * same way, with the flat line edited, copied to its tree row and its summary row recalculated.
 * The flag Loading keeps clicks and edits out meanwhile, and the text key in vc_identify_field
 * finds a row again after its number has changed. Ticked lines are handed one by one to
 * OnInstrSelected.
 */
#include "orders/queries/formmaininstrquery.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/skintickdelegate.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/forms/tnskinsubclass.h"
#include "framework/ui/forms/windowmessages.h"
#include "orders/queries/forminstrpublic.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/send/panehooks.h"
#include "orders/services/store/datapushpublic.h"
#include "client/subscribe/subscribe.h"
#include "quotes/trendform/trendform.h"

#include <QApplication>
#include <QCoreApplication>
#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QPushButton>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QHelpEvent>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <iterator>

namespace orders {

namespace {

constexpr uint8_t kS = kwfield::ftString, kI = kwfield::ftInteger, kF = kwfield::ftFloat, kB = kwfield::ftBoolean;

// The grid's columns in the form's order, then the row fields the grid does not show.
const TDataGridColumn kColumns[] = {
    {"CHECK_FLAG", kB, 0, "选", "", 0, true, 20},
    {"C_ENTRUST_EXECUTE_STATUS", kS, 100, "委", "", 0, true, 20},
    {"VC_REPORT_CODE", kS, 100, "证券代码", "", 0, true, 52},
    {"VC_STOCK_NAME", kS, 100, "证券名称", "", 0, true, 52},
    {"C_ENTRUST_DIRECTION", kS, 100, "委托方向", "", 0, true, 52},
    {"C_PRICE_TYPE", kS, 100, "价格类型", "", 0, true, 52},
    {"EN_PRICE1", kF, 0, "指令价格", "", 0, true, 63},
    {"en_updown_ratio", kF, 0, "涨幅(%)", "###,##0.00", 0, true, 0},
    {"L_AMOUNT", kF, 0, "指令数量", "#,##0", 0, true, 70},
    {"en_last_price", kF, 0, "最新价", "", 0, true, 67},
    {"EN_ENTRUST_DEAL_RATIO", kS, 100, "成交%委托%", "", 0, true, 68},
    {"L_ENTRUST_AMOUNT", kF, 0, "已委托", "#,##0", 0, true, 0},
    {"L_DEAL_AMOUNT", kF, 0, "已成交", "#,##0", 0, true, 67},
    {"L_LEFT_AMOUNT", kF, 0, "未完成", "#,##0", 0, true, 69},
    {"L_FUND_ID", kI, 0, "账户", "", 0, true, 52},
    {"L_ASSET_ID", kI, 0, "单元", "", 0, true, 55},
    {"C_MARKET_NO", kS, 100, "市场", "", 0, true, 49},
    {"VC_TRADE_CURRENCY_NO", kS, 100, "币种", "", 0, true, 55},
    {"L_DIRECT_OPERATOR", kI, 0, "下达人", "", 0, true, 52},
    {"VC_SUMMARY", kS, 100, "备注", "", 0, true, 56},
    {"VC_SUBSCRIBE", kS, 100, "推", "", 0, false},
    {"l_end_date", kI, 0, "结束日期", "##-#0-00", 0, false},
    {"L_BATCH_SERIAL_NO", kI, 0, "", "", 0, false},
    {"L_DAILY_INSTRUCTION_NO", kI, 0, "", "0000000", 0, false},
    {"L_INDEX_DAILY_MODIFY", kI, 0, "", "", 0, false},
    {"L_COMBI_ID", kI, 0, "", "", 0, false},
    {"VC_INTER_CODE", kS, 100, "", "", 0, false},
    {"EN_BALANCE", kF, 0, "", "", 0, false},
    {"C_DEAL_STATUS", kS, 100, "", "", 0, false},
    {"c_deal_execute_status", kS, 100, "", "", 0, false},
    {"EN_TODAY_ENTRUST_BALANCE", kF, 0, "", "", 0, false},
    {"EN_TOTAL_ENTRUST_BALANCE", kF, 0, "", "", 0, false},
    {"L_TODAY_ENTRUST_AMOUNT", kF, 0, "", "", 0, false},
    {"L_TOTAL_ENTRUST_AMOUNT", kF, 0, "", "", 0, false},
    {"EN_TODAY_DEAL_BALANCE", kF, 0, "", "", 0, false},
    {"EN_TOTAL_DEAL_BALANCE", kF, 0, "", "", 0, false},
    {"L_TODAY_DEAL_AMOUNT", kF, 0, "", "", 0, false},
    {"L_TOTAL_DEAL_AMOUNT", kF, 0, "", "", 0, false},
    {"C_INSTRUCTION_TYPE", kS, 100, "", "", 0, false},
    {"c_approve_status", kS, 100, "", "", 0, false},
    {"c_dispense_status", kS, 100, "", "", 0, false},
    {"c_instruction_status", kS, 100, "", "", 0, false},
    {"vc_entrust_class", kS, 100, "", "", 0, false},
    {"C_STOCK_TYPE", kS, 100, "", "", 0, false},
    {"VC_CURRENCY_NO", kS, 100, "", "", 0, false},
    {"EN_UPLIMITED_PRICE", kF, 0, "", "", 0, false},
    {"EN_DOWNLIMITED_PRICE", kF, 0, "", "", 0, false},
    {"en_uplimited_ratio", kF, 0, "", "", 0, false},
    {"en_downlimited_ratio", kF, 0, "", "", 0, false},
    {"L_BUY_UNIT", kF, 0, "", "", 0, false},
    {"L_SALE_UNIT", kF, 0, "", "", 0, false},
    {"C_ASSET_CLASS", kS, 100, "", "", 0, false},
    {"EN_INTEREST", kF, 0, "", "", 0, false},
    {"C_NET_PRICE", kS, 100, "", "", 0, false},
    {"EN_YESTERDAY_CLOSE_PRICE", kF, 0, "", "", 0, false},
    {"EN_TOTALDEAL_RATIO", kF, 0, "成交完成比例(%)", "###,##0.00", 0, false},
    {"EN_TOTALENTRUST_RATIO", kF, 0, "委托完成比例(%)", "###,##0.00", 0, false},
    {"C_QUERYDATA", kS, 100, "", "", 0, false},
    {"L_Layer_Num", kI, 0, "", "", 0, false},
    {"b_insert", kB, 0, "", "", 0, false},
    {"vc_identify_field", kS, 100, "", "", 0, false},
};

// The fields a summary row shares with its lines ("-1" where they differ).
const char* const kCommonFields[] = {
    "VC_INTER_CODE", "C_ENTRUST_DIRECTION",      "C_PRICE_TYPE", "L_FUND_ID", "L_ASSET_ID", "L_COMBI_ID", "C_MARKET_NO",
    "VC_SUBSCRIBE",  "C_ENTRUST_EXECUTE_STATUS", "EN_PRICE1"};

}  // namespace

// The row fields the walks and pushes read and write, looked up once a load.
struct TfrmMainInstrQuery::TInstrFields {
    // The members are references and cannot be pointed at another field later, so another dataset,
    // or a fresh open, needs a new object. LineFields makes it and decides how long it lives.
    explicit TInstrFields(TKwDataSet* q)
        : InstructionNo(F(q, "L_DAILY_INSTRUCTION_NO")), IndexModify(F(q, "L_INDEX_DAILY_MODIFY")),
          InterCode(F(q, "VC_INTER_CODE")), AssetId(F(q, "L_ASSET_ID")), LayerNum(F(q, "L_Layer_Num")),
          RowKey(F(q, "vc_identify_field")), Amount(F(q, "L_AMOUNT")), EntrustAmount(F(q, "L_ENTRUST_AMOUNT")),
          DealAmount(F(q, "L_DEAL_AMOUNT")), LeftAmount(F(q, "L_LEFT_AMOUNT")), Inserted(F(q, "b_insert")),
          QueryData(F(q, "C_QUERYDATA")), CheckFlag(F(q, "CHECK_FLAG")), ReportCode(F(q, "VC_REPORT_CODE")),
          StockName(F(q, "VC_STOCK_NAME")), Operator(F(q, "L_DIRECT_OPERATOR")),
          EntrustStatus(F(q, "C_ENTRUST_EXECUTE_STATUS")), DealExecStatus(F(q, "c_deal_execute_status")),
          DealStatus(F(q, "C_DEAL_STATUS")), DispenseStatus(F(q, "c_dispense_status")),
          ApproveStatus(F(q, "c_approve_status")), EntrustClass(F(q, "vc_entrust_class")),
          DealRatio(F(q, "EN_TOTALDEAL_RATIO")), EntrustRatio(F(q, "EN_TOTALENTRUST_RATIO")), Price(F(q, "EN_PRICE1"))
    {
        // The order is that of kCommonFields, and BuildSummaryRows counts on it: index 0 must stay
        // VC_INTER_CODE and index 9 EN_PRICE1.
        for (size_t i = 0; i < std::size(kCommonFields); ++i)
            Common[i] = &F(q, kCommonFields[i]);
    }
    static TKwField& F(TKwDataSet* q, const char* name) { return q->FieldByName(QString::fromLatin1(name)); }
    TKwField &InstructionNo, &IndexModify, &InterCode, &AssetId, &LayerNum, &RowKey, &Amount, &EntrustAmount, &DealAmount,
        &LeftAmount, &Inserted, &QueryData, &CheckFlag, &ReportCode, &StockName, &Operator, &EntrustStatus, &DealExecStatus,
        &DealStatus, &DispenseStatus, &ApproveStatus, &EntrustClass, &DealRatio, &EntrustRatio, &Price;
    // Pointers here, because C++ has no arrays of references.
    TKwField* Common[std::size(kCommonFields)];
};

namespace {

// "1" is not started and "2" is partly executed, as the text handler in AddColumns spells them.
// The statement in BuildStatusFilterSql asks for the same pair.
bool IsOpenStatus(const QString& s)
{
    return s == QLatin1String("1") || s == QLatin1String("2");
}

// The execution statuses of a summary row from its sums; exact comparisons.
void StatusesFromSums(double amount, double entrusted, double dealt, QString& entrustStatus, QString& dealStatus)
{
    // With an amount of 1000, entrusted 1000 and dealt 400 give "3" and "2", while entrusted 400
    // and dealt 0 give "2" and "1". The deal status can reach "3" in the first branch alone, so it
    // needs a full entrustment too.
    const QString one = QStringLiteral("1"), two = QStringLiteral("2"), three = QStringLiteral("3");
    // This test comes before the one for zero, so a row with amount 0 and nothing entrusted or
    // dealt counts as complete on both sides.
    if (entrusted == amount) {
        entrustStatus = three;
        dealStatus = dealt == amount ? three : dealt != 0 ? two : one;
    } else if (entrusted != 0) {
        entrustStatus = two;
        dealStatus = dealt != 0 ? two : one;
    } else {
        entrustStatus = one;
        dealStatus = one;
    }
}

// Carries one integer to TfrmMainInstrQuery::event. It is used in two ways: allocated with new for
// postEvent, which then owns and deletes it, or built on the stack and passed straight to event().
class TInstrPaneMessage : public QEvent {
public:
    TInstrPaneMessage(int message, int wParam) : QEvent(WindowMessageType(message)), WParam(wParam) { }
    int WParam;
};

}  // namespace

// The list holds plain pointers and owns no pane. CreateInstrQueryPaneCombi adds a pane and the
// pane's destructor takes it out again.
std::vector<TfrmMainInstrQuery*>& InstrQueryPanes()
{
    static std::vector<TfrmMainInstrQuery*> panes;
    return panes;
}

// PushInstrDataToQueryPanesLocked holds this for its whole walk over the panes. A std::mutex is
// not recursive, so code that already holds it has to call the unlocked variant.
std::mutex& InstrQueryPaneLock()
{
    static std::mutex lock;
    return lock;
}

QString RatioPercent(double Ratio, int Decimals)
{
    // One # for each decimal place: Decimals 2 gives the mask "0.##", and a Ratio of 0.256 is
    // formatted as 25.6 before the percent sign is added.
    const QString mask = QStringLiteral("0.") + QString(Decimals, QLatin1Char('#'));
    return FormatFloatMask(Ratio * 100, mask) + QLatin1Char('%');
}

// Splits the cell into three adjoining parts, 16 pixels high and centred vertically. For a cell 68
// wide with DealRatio 0.25 and EntrustRatio 0.75, Dealt gets 17 pixels, Entrusted 34 and Rest the
// remaining 17.
TRatioBar LayoutRatioBar(const QRect& Cell, double DealRatio, double EntrustRatio, int Decimals)
{
    TRatioBar b;
    const int w = Cell.width();
    const int top = Cell.top() + (Cell.height() - 16) / 2;
    const int dealt = int(DealRatio * w);
    // EntrustRatio already contains the dealt share, so the difference alone is drawn. When more
    // is dealt than entrusted the part shrinks to nothing instead of getting a negative width.
    const int entrusted = std::max(0, int((EntrustRatio - DealRatio) * w));
    // Ratios above 1 are cut to the cell here and in the next part, so the bar never runs into the
    // neighbouring column. A DealRatio of 1.5 fills the cell and leaves 0 for the other two.
    b.Dealt = QRect(Cell.left(), top, std::min(dealt, w), 16);
    b.Entrusted = QRect(b.Dealt.left() + b.Dealt.width(), top, std::min(entrusted, w - b.Dealt.width()), 16);
    // Left plus width is used because QRect::right() returns one pixel less than that, which would
    // make the parts overlap.
    const int restLeft = b.Entrusted.left() + b.Entrusted.width();
    b.Rest = QRect(restLeft, top, std::max(0, Cell.left() + w - restLeft), 16);
    b.DealText = RatioPercent(DealRatio, Decimals);
    b.EntrustText = RatioPercent(EntrustRatio, Decimals);
    return b;
}

// Draws the parts that have a width, then both texts over them, so a text may reach across the
// border between two parts.
void PaintRatioBar(QPainter* Canvas, const TRatioBar& Bar)
{
    if (!Bar.Dealt.isEmpty())
        StretchDrawSkinImage("png.ins.ratioentr", Canvas, Bar.Dealt);
    if (!Bar.Entrusted.isEmpty())
        DrawSkinImageTiled("png.ins.ratiodeal", Canvas, Bar.Entrusted);
    if (!Bar.Rest.isEmpty())
        DrawSkinImageTiled("png.ins.rationone", Canvas, Bar.Rest);
    // Rest keeps its position even when its width is 0, so its left plus width is the right edge
    // of the cell in either case.
    const int left = Bar.Dealt.left(), right = Bar.Rest.left() + Bar.Rest.width();
    const int top = Bar.Dealt.top(), height = Bar.Dealt.height();
    Canvas->setPen(Qt::black);
    // The text widths are estimates of 5 pixels a character plus 8 of slack, so "25.6%" gets 33
    // pixels. A larger font would need larger numbers here, or drawText clips the text.
    const int dealWidth = int(Bar.DealText.size()) * 5 + 8, entrustWidth = int(Bar.EntrustText.size()) * 5 + 8;
    Canvas->drawText(QRect(left, top, dealWidth, height), Qt::AlignLeft | Qt::AlignVCenter, Bar.DealText);
    Canvas->drawText(QRect(right - entrustWidth, top, entrustWidth, height), Qt::AlignRight | Qt::AlignVCenter,
                     Bar.EntrustText);
}

namespace {

// The pane's cells over the panes' own drawing: status icons, the ratio bar, and the texts of
// completed lines in the colour of their status box.
class TInstrPaneDelegate : public TDetailPaneDelegate {
public:
    explicit TInstrPaneDelegate(TfrmMainInstrQuery* pane) : TDetailPaneDelegate(pane), instrPane_(pane) { }

protected:
    // Picks the drawing by field name and not by column number. The icon, tick and ratio cells
    // return early and so fill their own background; other cells go to the base class with only
    // the text colour replaced.
    void PaintField(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& index, const QColor& fill) const override
    {
        TKWTreeQry* tree = pane_->kwtrqrybase;
        const QRect r = o.rect;
        const int iconTop = r.top() + (r.height() - 16) / 2;
        const QString name = tree->Fields(index.column()).FieldName;
        const auto raw = [&](const char* field) {
            return tree->TextAt(index.row(), tree->FieldByName(QString::fromLatin1(field)).Index);
        };
        // Centres the icon in the cell's width. A status without an icon leaves the plain
        // background, because the caller has filled it already.
        const auto icon = [&](const char* kind, int size, int top) {
            QString key, text;
            if (GetStatusIconText(QString::fromLatin1(kind), tree->TextAt(index.row(), index.column()), key, text) &&
                !key.isEmpty())
                DrawSkinImage(key.toLatin1().constData(), r.left() + (r.width() - size) / 2, top, p);
        };
        if (IsField(name, "VC_SUBSCRIBE") || IsField(name, "C_ENTRUST_EXECUTE_STATUS")) {
            p->fillRect(r, fill);
            icon(IsField(name, "VC_SUBSCRIBE") ? "1005" : "1001", 16, iconTop);
            return;
        }
        if (IsField(name, "CHECK_FLAG")) {
            p->fillRect(r, fill);
            // A null mark is the third state: PropagateCheckMark writes it to a summary row whose
            // lines are partly ticked, and it is drawn as partially checked.
            const QVariant v = tree->ValueAt(index.row(), index.column());
            TSkinTickDelegate::PaintPicture(p, QRect(r.left(), iconTop, r.width(), 16),
                                            v.isNull()   ? Qt::PartiallyChecked
                                            : v.toBool() ? Qt::Checked
                                                         : Qt::Unchecked);
            return;
        }
        if (IsField(name, "EN_ENTRUST_DEAL_RATIO")) {
            p->fillRect(r, fill);
            // The bar is drawn from two undisplayed ratio fields of the same row, not from the
            // value of the column being painted. Both hold fractions, so 0.5 means half of the
            // instruction's amount.
            const auto value = [&](const char* field) {
                return tree->ValueAt(index.row(), tree->FieldByName(QString::fromLatin1(field)).Index).toDouble();
            };
            PaintRatioBar(p, LayoutRatioBar(r, value("EN_TOTALDEAL_RATIO"), value("EN_TOTALENTRUST_RATIO"),
                                            instrPane_->RatioDecimals));
            return;
        }
        // The option comes in as const, so the colour goes into a copy.
        QStyleOptionViewItem coloured = o;
        const QColor text = instrPane_->RowTextColour(raw("C_DEAL_STATUS"), raw("C_ENTRUST_EXECUTE_STATUS"));
        // The colour is set for the three groups and for HighlightedText as well. Otherwise it
        // would be lost on a selected row, in a window without focus, or while a load has the grid
        // disabled.
        for (const QPalette::ColorGroup g : {QPalette::Normal, QPalette::Inactive, QPalette::Disabled}) {
            coloured.palette.setColor(g, QPalette::Text, text);
            coloured.palette.setColor(g, QPalette::HighlightedText, text);
        }
        TDetailPaneDelegate::PaintField(p, coloured, index, fill);
    }

private:
    // Kept under its own type because painting needs RatioDecimals and RowTextColour.
    TfrmMainInstrQuery* instrPane_;
};

}  // namespace

// ---- building -------------------------------------------------------------------------------

TfrmMainInstrQuery::TfrmMainInstrQuery(QWidget* owner) : TfrmMainDetailBase(owner)
{
    // The widgets and columns must exist before FormCreate, which connects them and looks up the
    // index of CHECK_FLAG.
    setupUi();
    FormCreate();
}

TfrmMainInstrQuery::~TfrmMainInstrQuery()
{
    // The pane leaves the list before anything is torn down, so a later hand-over of local changes
    // no longer finds it. For a pane that was never listed the erase removes nothing.
    auto& panes = InstrQueryPanes();
    panes.erase(std::remove(panes.begin(), panes.end(), this), panes.end());
    // An exception that escapes a destructor ends the program, so a failed save of the layout is
    // just logged.
    try {
        SaveGridLayout();
    } catch (const std::exception& e) {
        WritePaneLog(QString::fromUtf8(e.what()));
    }
    // The tree was built over the rows of kwqrybase, so it is closed before them.
    kwtrqrybase->Close();
    kwqrybase->Close();
}

void TfrmMainInstrQuery::setupUi()
{
    setObjectName(QStringLiteral("frmMainInstrQuery"));
    SetCaption(QStringLiteral("指令查询"));
    auto* client = static_cast<QBoxLayout*>(pnlClient->layout());
    // A focus holder two pixels square: BeginLoading moves the keyboard focus here when it
    // disables the grid.
    pnlTmp = new QWidget(pnlClient);
    pnlTmp->setObjectName(QStringLiteral("pnlTmp"));
    pnlTmp->setFixedSize(2, 2);
    pnlTmp->setFocusPolicy(Qt::StrongFocus);
    client->addWidget(pnlTmp);

    pnlbottem = new QWidget(Client());
    pnlbottem->setObjectName(QStringLiteral("pnlbottem"));
    pnlbottem->setFixedHeight(27);
    auto* bottom = new QHBoxLayout(pnlbottem);
    bottom->setContentsMargins(2, 0, 2, 0);
    // The two buttons sit on a strip of their own over the bottom panel: collapsed to nothing, the
    // panel must leave the button that brings it back.
    ImageSplitter = new QWidget(Client());
    ImageSplitter->setObjectName(QStringLiteral("ImageSplitter"));
    ImageSplitter->setFixedHeight(10);
    auto* strip = new QHBoxLayout(ImageSplitter);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(2);
    // Takes the member pointer by reference and fills it in. NoFocus keeps the keyboard focus
    // where it was when one of these buttons is clicked.
    const auto splitterButton = [this, strip](QToolButton*& b, const char* name, const QString& hint, Qt::ArrowType arrow) {
        b = new QToolButton(ImageSplitter);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        b->setArrowType(arrow);
        b->setAutoRaise(true);
        b->setFixedSize(40, 10);
        b->setFocusPolicy(Qt::NoFocus);
        strip->addWidget(b);
    };
    strip->addStretch(1);
    splitterButton(spbtnCollapse, "spbtnCollapse", QStringLiteral("关闭菜单栏"), Qt::DownArrow);
    splitterButton(spbtnExpand, "spbtnExpand", QStringLiteral("展开菜单栏"), Qt::UpArrow);
    strip->addStretch(1);
    spbtnExpand->hide();
    // Stays hidden unless the pane is made by CreateInstrQueryPaneCombi, which shows it.
    btnRefreshPrice = new QPushButton(QStringLiteral("刷新最新价"), pnlbottem);
    btnRefreshPrice->setObjectName(QStringLiteral("btnRefreshPrice"));
    btnRefreshPrice->setToolTip(QStringLiteral("刷新选中指令的最新价"));
    btnRefreshPrice->hide();
    bottom->addWidget(btnRefreshPrice);
    pnlChkBox = new QWidget(pnlbottem);
    pnlChkBox->setObjectName(QStringLiteral("pnlChkBox"));
    auto* checks = new QHBoxLayout(pnlChkBox);
    checks->setContentsMargins(0, 0, 0, 0);
    const auto check = [this, checks](TKwCheckBox*& c, const char* name, const QString& text) {
        c = new TKwCheckBox(text, pnlChkBox);
        c->setObjectName(QString::fromLatin1(name));
        checks->addWidget(c);
        // The signal is clicked and not toggled: setChecked from code does not emit it, so setting
        // a box in PutFilterStates or below starts no query.
        connect(c, &QAbstractButton::clicked, this, [this] { StatusBoxClicked(); });
    };
    check(chkListEntrustUnCompleted, "chkListEntrustUnCompleted", QStringLiteral("委托未完成"));
    check(chkListEntrustCompleted, "chkListEntrustCompleted", QStringLiteral("委托完成"));
    check(chkListDealCompleted, "chkListDealCompleted", QStringLiteral("成交完成"));
    check(chkListAdventInstr, "chkListAdventInstr", QStringLiteral("可埋单指令"));
    // The first load therefore asks for entrust statuses "1" and "2", with the other filters off.
    chkListEntrustUnCompleted->setChecked(true);
    // FormCreate shows this box again if the operator's menu rights contain '4'. While it is
    // hidden, the filter code ignores its state.
    chkListAdventInstr->hide();
    bottom->addWidget(pnlChkBox);
    chkSelAll = new TKwCheckBox(QStringLiteral("全选"), pnlbottem);
    chkSelAll->setObjectName(QStringLiteral("chkSelAll"));
    bottom->addWidget(chkSelAll);
    bottom->addStretch(1);
    btnShowLogMsg = new QPushButton(QStringLiteral("仅用于测试"), pnlbottem);
    btnShowLogMsg->setObjectName(QStringLiteral("btnShowLogMsg"));
    btnShowLogMsg->hide();
    bottom->addWidget(btnShowLogMsg);
    static_cast<QBoxLayout*>(Client()->layout())->addWidget(ImageSplitter);
    static_cast<QBoxLayout*>(Client()->layout())->addWidget(pnlbottem);
    connect(spbtnCollapse, &QToolButton::clicked, this, [this] {
        // The height is set to zero and the panel is not hidden. With a hidden parent, isVisibleTo
        // would return false for chkListAdventInstr, and collapsing the strip would silently drop
        // that filter.
        pnlbottem->setFixedHeight(0);
        spbtnCollapse->hide();
        spbtnExpand->show();
    });
    connect(spbtnExpand, &QToolButton::clicked, this, [this] {
        pnlbottem->setFixedHeight(25);
        spbtnExpand->hide();
        spbtnCollapse->show();
    });
    AddColumns();
    DBGridEh1->setItemDelegate(new TInstrPaneDelegate(this));
    // Tooltip events arrive at the viewport and not at the grid itself, so the filter is installed
    // there.
    DBGridEh1->viewport()->installEventFilter(this);
    // Pushed and local changes edit rows in place: the sums under them follow.
    connect(dsbase, &QAbstractItemModel::dataChanged, DBGridEh1->Footer(), qOverload<>(&QWidget::update));
}

void TfrmMainInstrQuery::AddColumns()
{
    kwtrqrybasetheLayerField->DisplayLabel = QStringLiteral("指令序号");
    // The query's columns and the pane's derived ones: what the reply lacks comes empty.
    kwqrybase->SetCheckFieldExist(false);
    // Both datasets get the same fields in the same order from the one table. A field added to
    // kColumns is thus available to the flat rows and to the tree, while its title and format
    // matter to the tree only.
    for (const TDataGridColumn& c : kColumns) {
        kwqrybase->AddField(QString::fromLatin1(c.field), c.type, c.size);
        kwtrqrybase->AddField(QString::fromLatin1(c.field), c.type, c.size);
        // The field just added is the last one, hence the index FieldCount() - 1.
        TjwTreeField& f = kwtrqrybase->Fields(kwtrqrybase->FieldCount() - 1);
        f.DisplayLabel = QString::fromUtf8(c.title);
        f.DisplayFormat = QString::fromLatin1(c.format);
    }
    // This hook turns flat rows into nodes: it inserts the summary rows first and then adds the
    // nodes under the root.
    kwtrqrybase->SetBeginBuildTree([this](TDBTreeNode* root) { kwtrqrybaseBeginBuildTree(root); });
    // The four amounts a classification row sums are the footer's sums too.
    static const QStringList summed{QStringLiteral("l_amount"), QStringLiteral("l_entrust_amount"),
                                    QStringLiteral("l_deal_amount"), QStringLiteral("l_left_amount")};
    // Names are lowered before the lookup because the table mixes upper and lower case, while the
    // list of summed fields is all lower case.
    kwtrqrybase->SetOnGetFieldGroupType([](const QString& name, TColFieldGroupType& type) {
        if (summed.contains(name.toLower()))
            type = gtSum;
    });
    for (const QString& name : summed)
        TDBGridEhFeatures::Of(DBGridEh1)->SetColumnFooter(name, {TFooterValueType::fvtSum, QStringLiteral("#,##0"), {}});
    TreeLink()->OnFooterCell = [this](int column, Qt::Alignment& align) { return FooterText(column, align); };
    kwtrqrybase->SetOnShareValue([](TjwTreeNode*, TjwTreeNode*, TColFieldGroupType, TjwTreeField* field, double, double,
                                    double, double, double& value) {
        if (field && field->DataType == kwfield::ftBoolean)
            value = value == 0 ? 0 : value == 1 ? 1 : value;
    });
    const auto field = [this](const char* name) -> TjwTreeField& {
        return kwtrqrybase->FieldByName(QString::fromLatin1(name));
    };
    // A summary row over several securities shows "混合" for its code and name.
    for (const char* name : {"VC_REPORT_CODE", "VC_STOCK_NAME"})
        field(name).OnGetText = [](int, const QString& own) {
            return own == QLatin1String("-1") ? QStringLiteral("混合") : own;
        };
    // Codes other than the three known ones read as empty, which includes the "-1" of a field the
    // lines do not share.
    field("C_ENTRUST_EXECUTE_STATUS").OnGetText = [](int, const QString& own) {
        if (own == QLatin1String("1"))
            return QStringLiteral("未执行");
        if (own == QLatin1String("3"))
            return QStringLiteral("完成");
        if (own == QLatin1String("2"))
            return QStringLiteral("部分执行");
        return QString();
    };
    // "1" and "5" have names of their own and an empty value stays empty. Whatever is left, the
    // "-1" of a summary row included, reads as mixed.
    field("C_PRICE_TYPE").OnGetText = [](int, const QString& own) {
        if (own.isEmpty())
            return QString();
        if (own == QLatin1String("1"))
            return QStringLiteral("限价");
        return own == QLatin1String("5") ? QStringLiteral("市价") : QStringLiteral("混合");
    };
    for (const char* name : {"L_FUND_ID", "L_ASSET_ID", "C_MARKET_NO", "VC_TRADE_CURRENCY_NO"})
        field(name).OnGetText = [](int, const QString& own) {
            return own == QLatin1String("-1") ? QStringLiteral("混合") : own;
        };
    // A direction reads as its name in the row's market.
    field("C_ENTRUST_DIRECTION").OnGetText = [this](int row, const QString& own) {
        if (own == QLatin1String("-1"))
            return QStringLiteral("混合");
        if (own.trimmed().isEmpty())
            return own;
        // The handler is given a row number only, so the node behind it is looked up to reach the
        // market in the same row. A closed tree or a node without data leaves the market empty.
        TjwTreeNode* node = kwtrqrybase->Active() ? kwtrqrybase->GetRootNode()->GetVisibleNode(row) : nullptr;
        const QString market =
            node && node->RowData
                ? kwtrqrybase->GetNodeText(&kwtrqrybase->FieldByName(QStringLiteral("C_MARKET_NO")), node->RowData).trimmed()
                : QString();
        // A direction without a name in this market shows its bare code, so the cell does not go
        // blank.
        const QString name = DirectionName(market, own.trimmed());
        return name.isEmpty() ? own : name;
    };
    // Prices with the decimals of the row's security (a mixed row: two).
    for (const char* name : {"EN_PRICE1", "en_last_price"})
        field(name).OnGetText = [this](int row, const QString& own) {
            if (own.isEmpty())
                return QString();
            const double v = own.toDouble();
            // -1 marks a summary row whose lines have different prices. Lines at 10.2 and 10.3
            // make BuildSummaryRows store -1, and the cell then stays blank.
            if (FloatEqual(v, -1))
                return QString();
            TjwTreeNode* node = kwtrqrybase->Active() ? kwtrqrybase->GetRootNode()->GetVisibleNode(row) : nullptr;
            const auto text = [&](const char* f) {
                return node && node->RowData
                           ? kwtrqrybase->GetNodeText(&kwtrqrybase->FieldByName(QLatin1String(f)), node->RowData).trimmed()
                           : QString();
            };
            // The number of decimals depends on the security, so code, market and report code are
            // read from the same row as the price.
            return PriceTextWithDecimals(
                v, RowPriceDecimals(text("VC_INTER_CODE"), text("C_MARKET_NO"), text("VC_REPORT_CODE")));
        };
    field("VC_SUBSCRIBE").OnGetText = [](int, const QString& own) {
        return own == QLatin1String("1") ? QStringLiteral("是") : QString();
    };
}

void TfrmMainInstrQuery::FormCreate()
{
    // The smallest gap, in the units of Clock(), between the end of one load and the next one a
    // click may start.
    MinLoadInterval = 1000;
    // SetRowIdentity fills this field. The cursor, a posted check mark and a hand-over find their
    // row by it, since row numbers change with loads and with expanding.
    KeyField = QStringLiteral("vc_identify_field");
    AccountMode = GetCompanyAccountMode();
    KeepPosition = false;
    EndDateMode = GetSysParameterText(60513, QStringLiteral("0"));
    DispensedOnly = GetSysParameterText(70014, QStringLiteral("0"));
    QString rights;
    GetMenuRights(QStringLiteral("5508"), rights);
    if (rights.contains(QLatin1Char('4')))
        chkListAdventInstr->setVisible(true);
    DBGridEh1->header()->setSectionsMovable(true);
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [] {});
    // A dataset of its own, so that refreshing prices leaves the rows loaded in kwqrybase as they
    // are.
    kwqryrelastprice = new TKWQuery(this);
    kwqryrelastprice->setObjectName(QStringLiteral("kwqryrelastprice"));
    // The index is captured by value in the two handlers below, so columns must not be added or
    // moved within the dataset after this point. Dragging a header section moves the view and not
    // the field index.
    const int checkColumn = kwtrqrybase->FieldByName(QStringLiteral("CHECK_FLAG")).Index;
    dsbase->CanEditCell = [checkColumn](int, int column) { return column == checkColumn; };
    dsbase->OnSetCell = [this, checkColumn](int row, int column, const QVariant& value, int role) {
        // Returning false refuses the edit. This covers the time of a load, when rows are being
        // replaced, and a row number past the end.
        if (column != checkColumn || Loading || !kwtrqrybase->Active() || row >= kwtrqrybase->RecordCount())
            return false;
        // With CheckStateRole the value is a Qt::CheckState, where Checked is 2 and partially
        // checked is 1, so it is compared and not converted to bool. Other roles deliver a plain
        // bool.
        const bool ticked = role == Qt::CheckStateRole ? value.toInt() == Qt::Checked : value.toBool();
        // Model rows start at 0 and record numbers at 1.
        kwtrqrybase->SetRecNo(row + 1);
        kwtrqrybase->Edit();
        kwtrqrybase->FieldByName(QStringLiteral("CHECK_FLAG")).SetValue(ticked);
        kwtrqrybase->Post();
        // While PropagateCheckMark is writing marks itself, no new message is posted, or one click
        // would set off a chain of them.
        if (!propagating_) {
            // The message is handled after this call has returned. The key is kept instead of the
            // row number because rows may have moved by then.
            checkedKey_ = CurrentRowKey();
            QCoreApplication::postEvent(this, new TInstrPaneMessage(panemsg::InstrPaneCheckChanged, 0));
        }
        return true;
    };
    connect(chkSelAll, &QAbstractButton::clicked, this, [this] { chkSelAllClick(); });
    connect(kwtrqrybase, &TjwTreeDataSet::CurrentChanged, this, [this] { kwtrqrybaseAfterScroll(); });
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &TfrmMainInstrQuery::Timer1Timer);
    Timer1->start();
    connect(btnRefreshPrice, &QPushButton::clicked, this, [this] { btnRefreshPriceClick(); });
    PushThrottle.LastTime = Clock();
    sbscrbInstr = std::make_unique<TSubscribe>();
    sbscrbInstr->OnReceive = [this](const QString& type, const QString&, TBizUnpacker* data) {
        ReceiveInstrPush(type, data);
    };
    tmrSvrDataPsuh = new QTimer(this);
    tmrSvrDataPsuh->setObjectName(QStringLiteral("tmrSvrDataPsuh"));
    // The timer is only set up and connected here; unlike Timer1 it is not started in this method.
    tmrSvrDataPsuh->setInterval(1000);
    connect(tmrSvrDataPsuh, &QTimer::timeout, this, &TfrmMainInstrQuery::tmrSvrDataPsuhTimer);
}

// "1" limits the statement to directions 1 to 4 and makes EndLoading hide the check column when
// nothing is loaded. It takes effect with the next load, so it belongs before the first one.
void TfrmMainInstrQuery::SetDirectionLimit(const QString& Value)
{
    DirectionLimit = Value;
}

void TfrmMainInstrQuery::ClickRefresh()
{
    btnRefreshClick();
}

void TfrmMainInstrQuery::SaveGridLayout()
{
    // The leading :: picks the free function; without it the method would name itself. A pane
    // without a LayoutKey neither stores nor restores a layout.
    if (!LayoutKey.isEmpty())
        ::SaveGridLayout(DBGridEh1, QStringLiteral("querydesk"), LayoutKey);
}

void TfrmMainInstrQuery::LoadGridLayout()
{
    if (!LayoutKey.isEmpty())
        RestoreGridLayout(DBGridEh1, QStringLiteral("querydesk"), LayoutKey);
}

// ---- show and load --------------------------------------------------------------------------

void TfrmMainInstrQuery::FormShow()
{
    QHeaderView* header = DBGridEh1->header();
    header->resizeSection(0, 54);
    for (const TDataGridColumn& c : kColumns) {
        TjwTreeField* f = kwtrqrybase->FindField(QString::fromLatin1(c.field));
        // A width of 0 in the table means the section keeps the width it has.
        if (c.width > 0)
            header->resizeSection(f->Index, c.width);
        SetColumnShown(QString::fromLatin1(c.field), c.shown, *c.title != 0);
    }
    TfrmMainDetailBase::FormShow();
    // The stored layout comes after the defaults from the table so that it wins over them. The
    // column rules below come later still, so a stored layout cannot bring back a column that the
    // parameters or the account mode take away.
    LoadGridLayout();
    // Neither the form's widths nor a stored one cut an instruction number or a name (fitted
    // again after each query, not on every tick or push: a large list measures slowly).
    WidenColumnsToFit(DBGridEh1);
    // "1" shows the end date and "0" hides it. With another parameter value the column stays as
    // the table or the stored layout left it.
    if (EndDateMode == QLatin1String("1"))
        SetColumnShown(QStringLiteral("l_end_date"), true, true);
    else if (EndDateMode == QLatin1String("0"))
        SetColumnShown(QStringLiteral("l_end_date"), false, false);
    SetColumnShown(QStringLiteral("VC_SUBSCRIBE"), false, true);
    if (AccountMode == 1)
        SetColumnShown(QStringLiteral("L_ASSET_ID"), false, false);
    else
        TDBGridEhFeatures::Of(DBGridEh1)->SetSelectVisible(QStringLiteral("L_ASSET_ID"), true);
    // The starting point for StatusBoxClicked, which returns to the last accepted states when it
    // refuses a click.
    filterStates_ = ReadFilterStates();
    SubscribeInstrPush();
}

bool TfrmMainInstrQuery::event(QEvent* event)
{
    if (event->type() == WindowMessageType(panemsg::InstrPaneCheckChanged)) {
        PropagateCheckMark();
        return true;
    }
    if (event->type() == WindowMessageType(panemsg::InstrPaneLoadDone)) {
        // 1 comes from LoadInstructions and 2 from btnRefreshPriceClick. Both have called
        // BeginLoading before, and both need EndLoading to undo it.
        const int w = static_cast<TInstrPaneMessage*>(event)->WParam;
        if (w == 1 || w == 2)
            EndLoading();
        return true;
    }
    return TfrmMainDetailBase::event(event);
}

void TfrmMainInstrQuery::QueryData()
{
    // The first load skips the waiting time because QueryCount is still 0. A request during a load
    // is dropped, not queued.
    if (Loading || (QueryCount > 0 && !CanRefreshNow()))
        return;
    KeepPosition = true;
    BeginLoading();
    // The load ends inside this call, EndLoading included, so the columns are then fitted to the
    // new rows.
    LoadInstructions();
    WidenColumnsToFit(DBGridEh1);
}

void TfrmMainInstrQuery::AfterRefresh()
{
    TfrmMainDetailBase::AfterRefresh();
}

// Each call needs exactly one EndLoading after it. The override cursor and BeginUpdate would
// otherwise stay in force, and the grid would remain disabled.
void TfrmMainInstrQuery::BeginLoading()
{
    // Set first, because cell edits, the filter boxes, the select-all box and QueryData test it
    // before they touch the rows.
    Loading = true;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    kwtrqrybase->BeginUpdate();
    DBGridEh1->setEnabled(false);
    pnlTmp->setFocus();
    // There is nothing to remember before the first load. Later the key of the current row is
    // saved together with the grid place and the tree state, while the old rows still exist.
    if (QueryCount > 0 && KeepPosition) {
        if (kwqrybase->Active() && kwtrqrybase->Active()) {
            SaveGridPlace();
            CurrentKey = CurrentRowKey();
        }
        SaveTreeState();
    }
}

void TfrmMainInstrQuery::LoadInstructions()
{
    if (DirectionLimit.isEmpty())
        DirectionLimit = QStringLiteral("0");
    // The destructor runs on each way out, an exception from the query included, so EndLoading is
    // reached in any case. It calls event() directly and does not post, so the load is finished
    // when this method returns.
    struct TDone {
        TfrmMainInstrQuery* Pane;
        ~TDone()
        {
            TInstrPaneMessage done(panemsg::InstrPaneLoadDone, 1);
            Pane->event(&done);
        }
    } done{this};
    kwqrybase->Close();
    kwqrybase->SetQueryName(QString());
    kwqrybase->SetSQLText(BuildInstrQuerySql());
    kwqrybase->Open();
    // The derived fields must be in place before the tree opens, because the summary rows add up
    // L_ENTRUST_AMOUNT, L_DEAL_AMOUNT and L_LEFT_AMOUNT, which are calculated here.
    kwqrybaseAfterOpen();
    kwtrqrybase->Close();
    kwtrqrybase->Open();
}

void TfrmMainInstrQuery::EndLoading()
{
    try {
        // Mirrors the condition in BeginLoading, so state is restored only where it was saved.
        // This is also why IncQueryCount is called further down: calling it earlier would send the
        // first load into this branch.
        if (QueryCount > 0 && KeepPosition) {
            RestoreTreeState();
            // If the old current row is no longer in the result, its place is not restored.
            if (kwtrqrybase->Active() && kwtrqrybase->Locate(KeyField, CurrentKey))
                RestoreGridPlace();
        } else if (kwtrqrybase->Active() && !kwtrqrybase->IsEmpty()) {
            kwtrqrybase->FullCollapse(true);
        }
    } catch (const std::exception& e) {
        if (kwtrqrybase->Active())
            kwtrqrybase->First();
        WritePaneLog(QString::fromUtf8(e.what()));
    } catch (...) {
        WritePaneLog(QStringLiteral("数据标签定位出错"));
    }
    if (DirectionLimit == QLatin1String("1")) {
        const bool boxes = kwtrqrybase->Active() && !kwtrqrybase->IsEmpty();
        DBGridEh1->header()->setSectionHidden(kwtrqrybase->FieldByName(QStringLiteral("CHECK_FLAG")).Index, !boxes);
    }
    // An empty or failed query closes both sets, and the grid then has no rows from the previous
    // load.
    if (!kwqrybase->Active() || kwqrybase->IsEmpty()) {
        kwtrqrybase->Close();
        kwqrybase->Close();
    }
    kwtrqrybase->EndUpdate();
    DBGridEh1->setEnabled(true);
    DBGridEh1->viewport()->update();
    DBGridEh1->Footer()->update();
    // The load holds every deal cached so far.
    DealQueue.clear();
    DealWork.clear();
    indexStale_ = true;
    IncQueryCount();
    // The next load waits its interval from the end of this one.
    LastLoadTime = Clock();
    Loading = false;
    // Takes off the one cursor that BeginLoading pushed. Override cursors form a stack, so a
    // missing call would leave the busy cursor on.
    QApplication::restoreOverrideCursor();
}

bool TfrmMainInstrQuery::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGridEh1->viewport() && event->type() == QEvent::ToolTip) {
        const QPoint at = static_cast<QHelpEvent*>(event)->pos();
        const QModelIndex index = DBGridEh1->indexAt(at);
        // Off any cell the hint is empty, and a tooltip still showing from the previous cell is
        // hidden.
        const QString hint = index.isValid() ? StatusHint(index.row(), index.column()) : QString();
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), hint, DBGridEh1->viewport(),
                               DBGridEh1->visualRect(index));
        // Returning true ends the handling here, so the view does not show a tooltip of its own as
        // well.
        return true;
    }
    return TfrmMainDetailBase::eventFilter(watched, event);
}

// The colours are taken from the palettes of the two boxes, so the boxes serve as a legend and
// restyling one of them recolours the matching rows too.
QColor TfrmMainInstrQuery::RowTextColour(const QString& DealStatus, const QString& EntrustStatus) const
{
    // The deal-complete colour wins over the entrust-complete one.
    if (DealStatus == QLatin1String("3"))
        return chkListDealCompleted->palette().color(QPalette::WindowText);
    if (EntrustStatus == QLatin1String("3"))
        return chkListEntrustCompleted->palette().color(QPalette::WindowText);
    return palette().color(QPalette::WindowText);
}

QString TfrmMainInstrQuery::StatusHint(int Row, int Column) const
{
    if (!kwtrqrybase->Active() || Row < 0 || Row >= kwtrqrybase->RecordCount() || Column < 0 ||
        Column >= kwtrqrybase->FieldCount())
        return QString();
    const QString name = kwtrqrybase->Fields(Column).FieldName;
    if (!IsField(name, "VC_SUBSCRIBE") && !IsField(name, "C_ENTRUST_EXECUTE_STATUS"))
        return QString();
    QString key, text;
    // The kinds are the same two the delegate uses for its icons, so the hint belongs to the icon
    // being shown.
    GetStatusIconText(IsField(name, "VC_SUBSCRIBE") ? QStringLiteral("1005") : QStringLiteral("1001"),
                      kwtrqrybase->TextAt(Row, Column), key, text);
    return text;
}

QString TfrmMainInstrQuery::FooterText(int Column, Qt::Alignment& Align) const
{
    if (!kwtrqrybase->Active() || kwtrqrybase->IsEmpty() || Column < 0 || Column >= kwtrqrybase->FieldCount())
        return QString();
    if (Column > 0) {
        TjwTreeField& field = kwtrqrybase->Fields(Column);
        // Columns without a registered footer stay empty. The four amounts registered in
        // AddColumns get a sum.
        if (TDBGridEhFeatures::Of(DBGridEh1)->ColumnFooter(field.FieldName).ValueType == TFooterValueType::fvtNon)
            return QString();
        Align = Qt::AlignRight;
        bool number = false;
        const double sum = kwtrqrybase->GetNodeFieldText(&field).toDouble(&number);
        // The fraction is cut off and not rounded: 1234.9 is formatted as 1234. Text that is not a
        // number counts as 0.
        return FormatFloatMask(number ? std::trunc(sum) : 0, u"#,##0");
    }
    Align = Qt::AlignLeft;
    // A summary row is a node of its own, not a security; a single-line instruction is both.
    int nodes = 0, lines = 0;
    if (kwqrybase->Active()) {
        TKwField* layer = kwqrybase->FindField(QStringLiteral("L_Layer_Num"));
        TKwField* inserted = kwqrybase->FindField(QStringLiteral("b_insert"));
        // Counts the flat rows, so collapsing the tree changes nothing. An instruction with three
        // lines has a summary row and adds 1 node and 3 securities; a single-line instruction adds
        // 1 and 1.
        for (int r = 0; r < kwqrybase->RecordCount(); ++r) {
            const bool top = kwqrybase->ValueAt(r, layer->Index()).toInt() == 1;
            const bool summary = kwqrybase->ValueAt(r, inserted->Index()).toBool();
            nodes += top ? 1 : 0;
            lines += summary ? 0 : 1;
        }
    }
    return QString::number(nodes) + QStringLiteral("个分类结点;") + QString::number(lines) + QStringLiteral("条证券");
}

// ---- the statement --------------------------------------------------------------------------

QString TfrmMainInstrQuery::BuildInstrQuerySql() const
{
    QString op;
    // Text that is not a number becomes 0 in the conversion below, so the statement stays valid
    // even when the operator number comes back empty.
    GetOperatorNo(op);
    // The operator is a number and the direction limit one of two codes: neither is pasted as given.
    const QString operatorNo = QString::number(op.trimmed().toLongLong());
    const QString limit = DirectionLimit == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
    // For directions found in the quoted list, the decode returns the entrust status as
    // c_deal_status, for other directions the deal status. Row colours and the deal-complete box
    // therefore follow the entrustment for the listed directions.
    QString s = QStringLiteral(
        "select a.l_batch_serial_no, a.c_instruction_type, b.l_daily_instruction_no, b.l_index_daily_modify, "
        "b.l_fund_id, c.l_asset_id, c.l_combi_id, b.vc_inter_code, d.vc_stock_name, d.vc_report_code, d.c_market_no, "
        "b.c_entrust_direction, b.en_price1, b.c_deal_execute_status, b.c_price_type, b.en_balance, b.l_amount, "
        "d.en_last_price, d.c_stock_type, d.VC_TRADE_CURRENCY_NO, d.vc_currency_no, d.L_BUY_UNIT, d.L_SALE_UNIT, "
        "d.EN_UPLIMITED_PRICE, d.EN_DOWNLIMITED_PRICE, d.en_uplimited_ratio, d.en_downlimited_ratio, "
        "b.c_entrust_execute_status, b.en_today_entrust_balance, b.en_total_entrust_balance, "
        "b.l_today_entrust_amount, b.l_total_entrust_amount, "
        "decode(instr('COHpqGoA09SRI', b.c_entrust_direction),0,b.c_deal_execute_status, b.c_entrust_execute_status) "
        "c_deal_status, b.en_today_deal_balance, b.en_total_deal_balance, b.l_today_deal_amount, "
        "b.l_total_deal_amount, d.EN_YESTERDAY_CLOSE_PRICE, "
        "nvl((select t.c_net_price from tbondproperty t where t.vc_inter_code=b.vc_inter_code),0) c_net_price, "
        "a.c_dispense_status, a.c_approve_status, a.c_instruction_status, g.vc_entrust_class, a.c_instruction_type, "
        "a.l_direct_operator, d.c_asset_class, b.en_interest, a.vc_summary, a.l_end_date "
        "from tinstruction a,tinstructionstock b, tcombi c, tstockinfo d, tfundinfo e, tasset f, tstocktype g "
        "where a.l_daily_instruction_no = b.l_daily_instruction_no "
        "and a.l_index_daily_modify = b.l_index_daily_modify "
        "and b.l_basecombi_id = c.l_combi_id and b.vc_inter_code = d.vc_inter_code "
        "and c.l_fund_id = e.l_fund_id and c.l_asset_id = f.l_asset_id "
        "and b.c_instruction_status  in ('1') ");
    // Limits the rows to units on which the operator holds right '1'.
    s += QStringLiteral("and c.l_asset_id in (select l_asset_id from topfundright p where p.l_operator_no =") + operatorNo +
         QStringLiteral(" and p.c_layer = 2 and (instr(p.vc_rights, '1') > 0) ) ");
    s += QStringLiteral("and a.c_dispense_status in ('2') ");
    // With limit 1 the decode yields '1234', so only those four directions are found in it. With
    // limit 0 it yields the row's own direction, which is always found in itself, so a row with a
    // direction passes.
    s += QStringLiteral("and instr(decode(1,") + limit +
         QStringLiteral(",'1234',b.c_entrust_direction),b.c_entrust_direction)>0 ");
    s += QStringLiteral("and a.l_operator_no = '") + operatorNo + QStringLiteral("' ");
    s += QStringLiteral("and a.l_end_date >= sf_init_date "
                        "and (a.c_busin_class = '1' or a.c_busin_class is null) "
                        "and g.c_stock_type = d.c_stock_type and (g.c_market_no = d.c_market_no or g.c_market_no is null) "
                        "and d.c_stock_type not in ('a', 'J') "
                        "and e.c_fund_status not in ('4', '5') and d.c_market_no in ('1','2','H') and f.c_status in ('1') ");
    // Must come after the fixed conditions and before the order by, since the returned text is
    // either empty or starts with "and".
    s += BuildStatusFilterSql();
    // The order is more than display: the summary rows and the tree treat neighbouring rows with
    // the same instruction number as one instruction, so its lines must come out next to each
    // other.
    s += QStringLiteral(" order by a.l_batch_serial_no desc,b.l_daily_instruction_no desc,b.l_index_daily_modify desc,"
                        "b.vc_inter_code  desc");
    return s;
}

QString TfrmMainInstrQuery::BuildStatusFilterSql() const
{
    // The box counts only while it is shown, so an operator without the right cannot filter by it.
    const bool advent = chkListAdventInstr->isVisibleTo(this) && chkListAdventInstr->isChecked();
    QString s;
    if (chkListEntrustUnCompleted->isChecked() || chkListEntrustCompleted->isChecked() ||
        chkListDealCompleted->isChecked() || advent) {
        // The false first term lets each ticked box add its own " or ..." without asking whether
        // it is the first. With the first two boxes ticked the result is ( (1=2) or (... in ('1',
        // '2')) or (... = '3') ). With no box ticked the whole group is left out and nothing is
        // filtered by status.
        s = QStringLiteral(" and ( (1=2) ");
        if (chkListEntrustUnCompleted->isChecked())
            s += QStringLiteral(" or (b.c_entrust_execute_status in ('1', '2')) ");
        if (chkListEntrustCompleted->isChecked())
            s += QStringLiteral(" or (b.c_entrust_execute_status = '3') ");
        if (chkListDealCompleted->isChecked())
            s += QStringLiteral(" or (b.c_deal_execute_status = '3') ");
        if (advent)
            s += QStringLiteral(" or (a.C_DISPENSE_STATUS = '2' and a.c_approve_status in ('2', '3') "
                                " and a.c_instruction_status = '1' and b.c_entrust_execute_status in ('1', '2') "
                                " and instr(g.vc_entrust_class, '3') > 0)");
        s += QStringLiteral(" ) ");
    }
    if (DispensedOnly == QLatin1String("1"))
        s += QStringLiteral("and a.C_DISPENSE_STATUS = '2'");
    return s;
}

// Tests the current record of Query, or of kwqrybase when it is null, against the boxes. This is
// needed besides the statement because statuses change in memory after a load. A new box has to be
// added here and in BuildStatusFilterSql.
bool TfrmMainInstrQuery::RowPassesStatusFilter(TKwDataSet* Query, bool AlsoInTree)
{
    TKwDataSet* q = Query ? Query : kwqrybase;
    const bool advent = chkListAdventInstr->isVisibleTo(this) && chkListAdventInstr->isChecked();
    const bool unCompleted = chkListEntrustUnCompleted->isChecked(), completed = chkListEntrustCompleted->isChecked(),
               dealCompleted = chkListDealCompleted->isChecked();
    // No box ticked means no filter, just as in the statement.
    if (!unCompleted && !completed && !dealCompleted && !advent)
        return true;
    const QString exec = q->FieldByName(QStringLiteral("C_ENTRUST_EXECUTE_STATUS")).AsString();
    if (unCompleted && IsOpenStatus(exec))
        return true;
    if (completed && exec == QLatin1String("3"))
        return true;
    if (dealCompleted && q->FieldByName(QStringLiteral("C_DEAL_STATUS")).AsString() == QLatin1String("3"))
        return true;
    if (advent && q->FieldByName(QStringLiteral("c_dispense_status")).AsString() == QLatin1String("2")) {
        const QString approve = q->FieldByName(QStringLiteral("c_approve_status")).AsString();
        if ((approve == QLatin1String("2") || approve == QLatin1String("3")) && IsOpenStatus(exec) &&
            q->FieldByName(QStringLiteral("vc_entrust_class")).AsString().contains(QLatin1Char('3')))
            return true;
    }
    // A line the tree shows stays counted though it no longer passes.
    if (AlsoInTree && q == kwqrybase && kwtrqrybase->Active() && !kwtrqrybase->IsEmpty())
        return TreeRowOf(q->RecNo()) != nullptr;
    return false;
}

// ---- derived fields, summary rows and the tree ----------------------------------------------

void TfrmMainInstrQuery::SetRowIdentity(TKwDataSet* Query)
{
    // Joins five values with bars: instruction 12, change 1, code X, unit 7 and layer 2 give
    // "12|1|X|7|2". The layer keeps a summary row apart from a line with otherwise equal values.
    // Call it between Edit and Post, and again after a change to one of the five.
    const TInstrFields& f = LineFields(Query);
    f.RowKey.SetValue(f.InstructionNo.AsString() + QLatin1Char('|') + f.IndexModify.AsString() + QLatin1Char('|') +
                      f.InterCode.AsString() + QLatin1Char('|') + f.AssetId.AsString() + QLatin1Char('|') +
                      f.LayerNum.AsString());
}

const TfrmMainInstrQuery::TInstrFields& TfrmMainInstrQuery::LineFields(TKwDataSet* Query)
{
    // The fields of kwqrybase are looked up once and kept until kwqrybaseAfterOpen drops them. For
    // another dataset each call builds a new object in place of the last, so a reference obtained
    // for such a set lasts only until the next call of that kind.
    std::unique_ptr<TInstrFields>& kept = Query == kwqrybase ? lineFields_ : otherFields_;
    if (!kept || Query != kwqrybase)
        kept = std::make_unique<TInstrFields>(Query);
    return *kept;
}

void TfrmMainInstrQuery::kwqrybaseAfterOpen()
{
    // References from the previous open are dropped before anything reads through them.
    lineFields_.reset();
    TKwDataSet* q = kwqrybase;
    if (!q->Active())
        return;
    const TInstrFields& f = LineFields(q);
    TKwField& todayEntrust = q->FieldByName(QStringLiteral("L_TODAY_ENTRUST_AMOUNT"));
    TKwField& totalEntrust = q->FieldByName(QStringLiteral("L_TOTAL_ENTRUST_AMOUNT"));
    TKwField& todayDeal = q->FieldByName(QStringLiteral("L_TODAY_DEAL_AMOUNT"));
    TKwField& totalDeal = q->FieldByName(QStringLiteral("L_TOTAL_DEAL_AMOUNT"));
    TKwField& close = q->FieldByName(QStringLiteral("EN_YESTERDAY_CLOSE_PRICE"));
    TKwField& last = q->FieldByName(QStringLiteral("en_last_price"));
    TKwField& ratio = q->FieldByName(QStringLiteral("en_updown_ratio"));
    for (q->First(); !q->Eof(); q->Next()) {
        q->Edit();
        f.QueryData.SetValue(QStringLiteral("1"));
        // Each row starts as a line on layer 2. BuildSummaryRows later raises the rows that stand
        // for a whole instruction to layer 1.
        f.LayerNum.SetValue(2);
        f.CheckFlag.SetValue(false);
        const double amount = f.Amount.AsFloat();
        // The earlier total and today's figure are separate fields and are added. With amount
        // 1000, total 200 and today 100, 300 are entrusted, 700 are left and the entrust ratio is
        // 0.3.
        const double entrusted = totalEntrust.AsFloat() + todayEntrust.AsFloat();
        const double dealt = totalDeal.AsFloat() + todayDeal.AsFloat();
        f.EntrustAmount.SetValue(qint64(entrusted));
        f.DealAmount.SetValue(dealt);
        f.LeftAmount.SetValue(amount - entrusted);
        // The arguments are the fallback, the divisor and then the dividend, so a zero amount
        // gives ratio 0.
        f.DealRatio.SetValue(DivideOrDefault(0, amount, dealt));
        f.EntrustRatio.SetValue(DivideOrDefault(0, amount, entrusted));
        const double prev = close.AsFloat();
        // Stored in percent, unlike the two ratios above: a previous close of 10 and a last price
        // of 10.5 give 5. Without a previous close the change is 0, which avoids a division by
        // zero.
        ratio.SetValue(FloatEqual(prev, 0) ? 0.0 : (last.AsFloat() - prev) / prev * 100);
        // Comes after the layer number is set, because the key contains it.
        SetRowIdentity(q);
        q->Post();
    }
}

// Supplies the steps, while MakeLayerRows walks the rows by instruction number and calls them. The
// sums and shared values live in the locals captured below, so they pass from Count to WriteLayer
// and are reset by BeginRun.
void TfrmMainInstrQuery::BuildSummaryRows()
{
    TKwDataSet* q = kwqrybase;
    if (!q->Active() || q->IsEmpty())
        return;
    const TInstrFields& f = LineFields(q);
    QString group, common[std::size(kCommonFields)];
    QString reportCode, stockName, directOperator, indexModify;
    double amountSum = 0, entrustSum = 0, dealSum = 0, leftSum = 0;
    bool firstLine = true;
    TLayerRowSteps steps;
    // An instruction of one line gets no summary row. The line itself moves to layer 1 and counts
    // as both node and security in the footer.
    steps.Single = [&](int) {
        q->Edit();
        f.LayerNum.SetValue(1);
        f.QueryData.SetValue(QStringLiteral("2"));
        f.Inserted.SetValue(false);
        SetRowIdentity(q);
        q->Post();
    };
    steps.BeginRun = [&](const QString& g) {
        group = g;
        amountSum = entrustSum = dealSum = leftSum = 0;
        firstLine = true;
    };
    // Lines the status boxes let through are summed; a field they do not share shows "-1".
    steps.Count = [&](int) {
        // The tree test is off here, because the tree is just being built and cannot yet say which
        // lines it shows.
        if (!RowPassesStatusFilter(q, false))
            return false;
        amountSum += f.Amount.AsFloat();
        entrustSum += f.EntrustAmount.AsFloat();
        dealSum += f.DealAmount.AsFloat();
        leftSum += f.LeftAmount.AsFloat();
        // The first counted line provides the values the others are compared with. Name, report
        // code, operator and change index are taken from it without comparison.
        if (firstLine) {
            for (size_t i = 0; i < std::size(kCommonFields); ++i)
                common[i] = f.Common[i]->AsString();
            reportCode = f.ReportCode.AsString();
            stockName = f.StockName.AsString();
            directOperator = f.Operator.AsString();
            indexModify = f.IndexModify.AsString();
            firstLine = false;
        } else {
            // Once a field has turned to "-1" it stays so. Codes A, A, B leave A after the second
            // line and "-1" after the third, and no later line can bring A back.
            for (size_t i = 0; i < std::size(kCommonFields); ++i)
                if (common[i] != QLatin1String("-1") && common[i] != f.Common[i]->AsString())
                    common[i] = QStringLiteral("-1");
        }
        return true;
    };
    steps.TopLevel = [&](int r) {
        q->SetRecNo(r);
        q->Edit();
        f.LayerNum.SetValue(1);
        SetRowIdentity(q);
        q->Post();
    };
    // A fresh row is inserted, while an existing one is rewritten in place at the current record.
    steps.WriteLayer = [&](bool fresh) {
        if (fresh)
            q->Insert();
        else
            q->Edit();
        // The price is left out because its text has to become a number first, which is done
        // further down.
        for (size_t i = 0; i < std::size(kCommonFields); ++i)
            if (f.Common[i] != &f.Price)
                f.Common[i]->SetValue(common[i]);
        // Index 0 is VC_INTER_CODE. Name and report code were not compared themselves, so they
        // follow the code: if the code differs between lines, so do they.
        const bool mixedCodes = common[0] == QLatin1String("-1");
        f.ReportCode.SetValue(mixedCodes ? QStringLiteral("-1") : reportCode);
        f.StockName.SetValue(mixedCodes ? QStringLiteral("-1") : stockName);
        f.CheckFlag.SetValue(false);
        f.LayerNum.SetValue(1);
        f.InstructionNo.SetValue(group);
        f.IndexModify.SetValue(indexModify);
        bool number = false;
        // Index 9 is EN_PRICE1. Mixed prices arrive as "-1" and are stored as the number -1, which
        // the price handler in AddColumns shows as blank; text that is not a number is stored as
        // 0.
        const double price = common[9].toDouble(&number);
        f.Price.SetValue(number ? price : 0.0);
        f.QueryData.SetValue(QStringLiteral("2"));
        QString entrustStatus, dealStatus;
        // Must follow the loop over the common fields, which has written C_ENTRUST_EXECUTE_STATUS
        // too. For a summary row the status worked out from the sums replaces the shared one.
        StatusesFromSums(amountSum, entrustSum, dealSum, entrustStatus, dealStatus);
        f.EntrustStatus.SetValue(entrustStatus);
        f.DealExecStatus.SetValue(dealStatus);
        f.Operator.SetValue(directOperator);
        // The sums cover the lines that passed the filter. Of two lines with 1000 and 500, the
        // summary row shows 1000 if the second did not pass.
        f.Amount.SetValue(amountSum);
        f.EntrustAmount.SetValue(entrustSum);
        f.DealAmount.SetValue(dealSum);
        f.LeftAmount.SetValue(leftSum);
        f.DealRatio.SetValue(DivideOrDefault(0, amountSum, dealSum));
        f.EntrustRatio.SetValue(DivideOrDefault(0, amountSum, entrustSum));
        // The mark tells a made row from a loaded one; the footer uses it to leave summary rows
        // out of its count of securities.
        if (fresh)
            f.Inserted.SetValue(true);
        SetRowIdentity(q);
        q->Post();
    };
    MakeLayerRows(f.InstructionNo, f.LayerNum, f.Inserted, steps);
}

void TfrmMainInstrQuery::kwtrqrybaseBeginBuildTree(TDBTreeNode* Node)
{
    // The summary rows inserted next shift the record numbers behind them, so numbers found
    // earlier no longer hold.
    indexStale_ = true;
    // Must be finished before the walk below, because the nodes store record numbers.
    BuildSummaryRows();
    TKwDataSet* q = kwqrybase;
    if (!q->Active())
        return;
    const TInstrFields& f = LineFields(q);
    TjwTreeNode* parent = nullptr;
    QString lastGroup;
    for (int r = 1; r <= q->RecordCount(); ++r) {
        q->SetRecNo(r);
        if (!RowPassesStatusFilter(q, false))
            continue;
        const QString group = f.InstructionNo.AsString();
        // A layer 1 row with a new number opens a top node, and the rows after it with that number
        // hang under it. This works only if the summary row stands before its lines. A single-line
        // instruction becomes a top node without children.
        if (group != lastGroup && f.LayerNum.AsInteger() == 1) {
            parent = Node->AddStockNode(nullptr, group, -1, r);
            lastGroup = group;
        } else {
            Node->AddStockNode(parent, group, -1, r);
        }
    }
}

// ---- filters and hand-over ------------------------------------------------------------------

TfrmMainInstrQuery::TFilterStates TfrmMainInstrQuery::ReadFilterStates() const
{
    // The values are placed by position, so this order must match the members of TFilterStates.
    return {chkListEntrustUnCompleted->isChecked(), chkListEntrustCompleted->isChecked(), chkListDealCompleted->isChecked(),
            chkListAdventInstr->isChecked(), chkSelAll->isChecked()};
}

void TfrmMainInstrQuery::PutFilterStates(const TFilterStates& States)
{
    // StatusBoxClicked does nothing while this is set, so restoring the boxes cannot start a
    // query.
    applyingStates_ = true;
    chkListEntrustUnCompleted->setChecked(States.UnCompleted);
    chkListEntrustCompleted->setChecked(States.Completed);
    chkListDealCompleted->setChecked(States.DealCompleted);
    chkListAdventInstr->setChecked(States.Advent);
    chkSelAll->setChecked(States.SelAll);
    applyingStates_ = false;
}

void TfrmMainInstrQuery::StatusBoxClicked()
{
    if (applyingStates_)
        return;
    // A click while a load runs or too soon after one is undone.
    if (Loading || (QueryCount > 0 && Clock() - LastLoadTime <= MinLoadInterval)) {
        // The box has already changed when the click arrives, so refusing it means putting the
        // last accepted states back. Otherwise the boxes would no longer describe the rows on
        // show.
        PutFilterStates(filterStates_);
        return;
    }
    // Stored before the query, so these states are the ones a click during the load falls back to.
    filterStates_ = ReadFilterStates();
    QueryData();
}

// Reads the current tree row, so the caller has to place the cursor first. It does no check for a
// closed or empty tree; SendCheckedInstructions does that before.
void TfrmMainInstrQuery::GetInstrInfo(RMainInstrData& Data)
{
    TKWTreeQry* t = kwtrqrybase;
    const int row = t->RecNo() - 1;
    const auto text = [&](const char* name) { return t->TextAt(row, t->FieldByName(QString::fromLatin1(name)).Index); };
    // Values are read and not display text, so the receiver gets codes such as "1" and no label
    // such as "限价". A null becomes 0 or an empty string.
    const auto raw = [&](const char* name) { return t->ValueAt(row, t->FieldByName(QString::fromLatin1(name)).Index); };
    const auto i32 = [&](const char* name) { return qint32(raw(name).toLongLong()); };
    const auto dbl = [&](const char* name) { return raw(name).toDouble(); };
    const auto str = [&](const char* name) { return raw(name).toString(); };
    (void)text;
    Data.L_FUND_ID = i32("L_FUND_ID");
    Data.L_ASSET_ID = i32("L_ASSET_ID");
    Data.L_COMBI_ID = i32("L_COMBI_ID");
    Data.VC_INTER_CODE = str("VC_INTER_CODE");
    Data.VC_REPORT_CODE = str("VC_REPORT_CODE");
    Data.VC_STOCK_NAME = str("VC_STOCK_NAME");
    Data.C_MARKET_NO = str("C_MARKET_NO");
    Data.C_ENTRUST_DIRECTION = str("C_ENTRUST_DIRECTION");
    Data.c_stock_type = str("C_STOCK_TYPE");
    Data.c_instruction_status = str("c_instruction_status");
    Data.c_dispense_status = str("c_dispense_status");
    Data.c_approve_status = str("c_approve_status");
    Data.C_ENTRUST_EXECUTE_STATUS = str("C_ENTRUST_EXECUTE_STATUS");
    Data.EN_PRICE1 = dbl("EN_PRICE1");
    Data.L_AMOUNT = dbl("L_AMOUNT");
    Data.L_ENTRUST_AMOUNT = dbl("L_ENTRUST_AMOUNT");
    Data.L_DAILY_INSTRUCTION_NO = i32("L_DAILY_INSTRUCTION_NO");
    Data.L_INDEX_DAILY_MODIFY = i32("L_INDEX_DAILY_MODIFY");
    Data.C_PRICE_TYPE = str("C_PRICE_TYPE");
    // A single row cannot know whether more will follow. SendCheckedInstructions sets this after
    // the call.
    Data.LastRow = false;
    Data.vc_currency_no = str("VC_CURRENCY_NO");
    Data.VC_TRADE_CURRENCY_NO = str("VC_TRADE_CURRENCY_NO");
    Data.L_BUY_UNIT = dbl("L_BUY_UNIT");
    Data.L_SALE_UNIT = dbl("L_SALE_UNIT");
    Data.EN_UPLIMITED_PRICE = dbl("EN_UPLIMITED_PRICE");
    Data.EN_DOWNLIMITED_PRICE = dbl("EN_DOWNLIMITED_PRICE");
    Data.c_asset_class = str("C_ASSET_CLASS");
    Data.en_interest = dbl("EN_INTEREST");
    Data.C_NET_PRICE = str("C_NET_PRICE");
    Data.EN_YESTERDAY_CLOSE_PRICE = dbl("EN_YESTERDAY_CLOSE_PRICE");
    Data.en_last_price = dbl("en_last_price");
    Data.en_uplimited_ratio = dbl("en_uplimited_ratio");
    Data.en_downlimited_ratio = dbl("en_downlimited_ratio");
    Data.l_end_date = i32("l_end_date");
}

// ---- check marks and hand-over of ticked lines -------------------------------------------

namespace {

// A null mark is a summary row with partly ticked lines and does not count as ticked.
bool Ticked(const QVariant& v)
{
    return !v.isNull() && v.toBool();
}

}  // namespace

// Works on the mark's text, where a true value may read "true" in any case or "1". The empty text
// of a null mark is not ticked.
bool CheckMarkTicked(const QString& Text)
{
    return Text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || Text == QLatin1String("1");
}

void TfrmMainInstrQuery::PropagateCheckMark()
{
    TKWTreeQry* t = kwtrqrybase;
    // The message arrives some time after the click. The row is therefore found by its key, and
    // nothing happens if a load has removed it meanwhile.
    if (propagating_ || !t->Active() || t->IsEmpty() || !t->Locate(KeyField, checkedKey_))
        return;
    // Keeps OnSetCell from posting another message for marks set from here.
    propagating_ = true;
    t->BeginUpdate();
    TjwTreeField* check = &t->FieldByName(QStringLiteral("CHECK_FLAG"));
    TjwTreeField* layer = &t->FieldByName(QStringLiteral("L_Layer_Num"));
    try {
        TjwTreeNode* node = t->GetCurrentNode();
        const QVariant mark = check->Value();
        if (node && node->RowData && t->GetNodeInteger(layer, node->RowData) == 1) {
            // A summary row's mark goes to each of its lines.
            t->SetExpanded(true);
            // Goes down one way only: the lines take the mark the summary row has just received,
            // whatever their own marks were.
            ForEachTreeRow(node, [&](TjwTreeNode* line) { t->SetNodeFieldValue(check, mark, line->RowData); });
        } else if (node && node->Parent() && node->Parent()->RowData) {
            // A click on a line leads here, and the summary row is worked out afresh from the
            // lines under it. With 3 lines, 3 ticks give true, no tick gives false and 2 give
            // null, which is drawn as partially checked.
            int ticked = 0, unticked = 0;
            for (TjwTreeNode* line : node->Parent()->Children())
                if (line->RowData)
                    ++(CheckMarkTicked(t->GetNodeText(check, line->RowData)) ? ticked : unticked);
            const QVariant top = ticked > 0 && unticked > 0 ? QVariant() : QVariant(ticked > 0);
            t->SetNodeFieldValue(check, top, node->Parent()->RowData);
        }
    } catch (const std::exception& e) {
        WritePaneLog(QString::fromUtf8(e.what()));
    }
    t->EndUpdate();
    propagating_ = false;
}

void TfrmMainInstrQuery::SendCheckedInstructions(QObject* Sender)
{
    TKWTreeQry* t = kwtrqrybase;
    if (!t->Active() || t->IsEmpty())
        return;
    t->BeginUpdate();
    // The loops below move the cursor, and expanding changes the row numbers, so the place is kept
    // as a key.
    const QString place = CurrentRowKey();
    t->SaveExpandState();
    try {
        // Rows are visited by record number, so the tree is expanded first to reach the ticked
        // lines of collapsed instructions too.
        t->FullExpand(true);
        const int check = t->FieldByName(QStringLiteral("CHECK_FLAG")).Index;
        const int layer = t->FieldByName(QStringLiteral("L_Layer_Num")).Index;
        // A summary row with lines is never handed over itself; a single line's top row is.
        std::vector<int> rows;
        for (int r = 1; r <= t->RecordCount(); ++r) {
            if (!Ticked(t->ValueAt(r - 1, check)))
                continue;
            t->SetRecNo(r);
            const qint64 level = t->ValueAt(r - 1, layer).toLongLong();
            TjwTreeNode* node = t->GetCurrentNode();
            // Layer 2 rows are real lines. A layer 1 row is taken only without children, since it
            // is then the line itself; a summary row with children would hand over the same amount
            // twice.
            if (level == 2 || (level == 1 && node && !node->HasChildren()))
                rows.push_back(r);
        }
        RMainInstrData data;
        // The rows are collected first because LastRow has to be known at each call: three ticked
        // lines arrive with false, false and true. With none ticked the callback is not called at
        // all.
        for (size_t i = 0; i < rows.size(); ++i) {
            t->SetRecNo(rows[i]);
            GetInstrInfo(data);
            data.LastRow = i + 1 == rows.size();
            if (OnInstrSelected)
                OnInstrSelected(Sender, data);
        }
        // The expansion is restored before the key is looked up, so the cursor is placed in the
        // tree as the user left it.
        t->RestoreExpandState();
        if (!t->Locate(KeyField, place))
            t->First();
    } catch (const std::exception& e) {
        t->First();
        WritePaneLog(QString::fromUtf8(e.what()));
    } catch (...) {
        t->First();
        WritePaneLog(QStringLiteral("数据标签定位出错"));
    }
    t->EndUpdate();
}

void TfrmMainInstrQuery::chkSelAllClick()
{
    if (Loading) {
        // The box has already flipped when the click arrives, so during a load it is set back to
        // the last accepted state.
        chkSelAll->setChecked(selAllState_);
        return;
    }
    TKWTreeQry* t = kwtrqrybase;
    if (kwqrybase->Active() && !kwqrybase->IsEmpty() && t->Active()) {
        t->BeginUpdate();
        try {
            TjwTreeField* check = &t->FieldByName(QStringLiteral("CHECK_FLAG"));
            const bool on = chkSelAll->isChecked();
            // Starts from the root, so summary rows and lines get the same mark in one pass. No
            // half-ticked summary row can result, so PropagateCheckMark is not needed.
            ForEachTreeRow(t->GetRootNode(), [&](TjwTreeNode* node) { t->SetNodeFieldValue(check, on, node->RowData); });
        } catch (const std::exception& e) {
            WritePaneLog(QString::fromUtf8(e.what()));
        } catch (...) {
            WritePaneLog(QStringLiteral("出现其它错误"));
        }
        t->EndUpdate();
        DBGridEh1->setEnabled(true);
    }
    // Remembered for the next click that has to be undone.
    selAllState_ = chkSelAll->isChecked();
}

void TfrmMainInstrQuery::btnRefreshPriceClick()
{
    // Uses the same waiting time as a full load, and needs loaded rows to work on.
    if ((QueryCount > 0 && Clock() - LastLoadTime <= MinLoadInterval) || !kwqrybase->Active() || kwqrybase->IsEmpty())
        return;
    KeepPosition = true;
    // Only prices change, but the grid is locked as for a load, and the message posted below ends
    // it through EndLoading.
    BeginLoading();
    try {
        RefreshCheckedLastPrices();
    } catch (const std::exception& e) {
        WritePaneLog(QString::fromUtf8(e.what()));
    }
    // Posted after an error as well, since the grid is locked by now and must be released either
    // way.
    QCoreApplication::postEvent(this, new TInstrPaneMessage(panemsg::InstrPaneLoadDone, 2));
}

void TfrmMainInstrQuery::RefreshCheckedLastPrices()
{
    TKWTreeQry* t = kwtrqrybase;
    TjwTreeField* check = &t->FieldByName(QStringLiteral("CHECK_FLAG"));
    TjwTreeField* code = &t->FieldByName(QStringLiteral("VC_INTER_CODE"));
    TjwTreeField* last = &t->FieldByName(QStringLiteral("en_last_price"));
    std::vector<TTreeRowData*> ticked;
    QStringList codes;
    ForEachTreeRow(t->GetRootNode(), [&](TjwTreeNode* node) {
        if (!CheckMarkTicked(t->GetNodeText(check, node->RowData)))
            return;
        // The row pointers are kept until the prices arrive. The tree must not be rebuilt in
        // between, and nothing in this method does so.
        ticked.push_back(node->RowData);
        // A code is a literal of the statement: its quotes doubled.
        QString c = t->GetNodeText(code, node->RowData);
        // The replacement changes the local copy, not the row. A code O'X enters the statement as
        // 'O''X'.
        codes << QLatin1Char('\'') + c.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    });
    // An empty list would produce "in ()", which is not valid SQL.
    if (codes.isEmpty())
        return;
    // The same security may stand in several ticked instructions; it is asked for once and its
    // price then goes to all of these rows.
    codes.removeDuplicates();
    const QString sql = QStringLiteral(
                            "select t.en_last_price,t.vc_inter_code  from tstockinfo t where t.vc_inter_code in (") +
                        codes.join(QLatin1Char(',')) + QLatin1Char(')');
    kwqryrelastprice->Close();
    kwqryrelastprice->SetSQLText(sql);
    kwqryrelastprice->Open();
    WritePaneLog(QStringLiteral("kwqryrelastprice.SQL.Text: ") + sql);
    std::unordered_map<QString, QVariant> prices;
    for (kwqryrelastprice->First(); !kwqryrelastprice->Eof(); kwqryrelastprice->Next())
        prices[kwqryrelastprice->FieldByName(QStringLiteral("vc_inter_code")).AsString()] =
            kwqryrelastprice->FieldByName(QStringLiteral("en_last_price")).Value();
    // A row whose code the reply does not contain keeps the price it has.
    for (TTreeRowData* row : ticked)
        if (const auto it = prices.find(t->GetNodeText(code, row)); it != prices.end())
            t->SetNodeFieldValue(last, it->second, row);
}

// ---- local updates ------------------------------------------------------------------------

void SetExecuteStatuses(TKwDataSet* DataSet, qint64 Dealt, qint64 Entrusted, qint64 Amount)
{
    // Writes to the current record, which the caller must have put into edit mode. The arguments
    // are whole numbers, so the exact comparisons are not upset by fractions.
    QString entrustStatus, dealStatus;
    StatusesFromSums(double(Amount), double(Entrusted), double(Dealt), entrustStatus, dealStatus);
    DataSet->FieldByName(QStringLiteral("C_ENTRUST_EXECUTE_STATUS")).SetValue(entrustStatus);
    DataSet->FieldByName(QStringLiteral("c_deal_execute_status")).SetValue(dealStatus);
}

bool TfrmMainInstrQuery::RecalcSummaryRow(TKwDataSet* DataSet)
{
    TKwDataSet* q = DataSet ? DataSet : kwqrybase;
    if (!q->Active())
        return false;
    const TInstrFields& f = LineFields(q);
    // A row on layer 1 has no summary row above it, so there is nothing to recalculate.
    if (f.LayerNum.AsInteger() == 1)
        return false;
    // Read before the cursor moves, while the current record is still the line that changed.
    const QString subscribe = q->FieldByName(QStringLiteral("VC_SUBSCRIBE")).AsString();
    int r = q->RecNo();
    // Stops in front of the next layer 1 row, which belongs to the next instruction, or at the
    // last record.
    while (r < q->RecordCount()) {
        q->SetRecNo(r + 1);
        if (f.LayerNum.AsInteger() == 1)
            break;
        ++r;
    }
    double entrusted = 0, dealt = 0, left = 0;
    for (; r >= 1; --r) {
        q->SetRecNo(r);
        if (f.LayerNum.AsInteger() == 1) {
            q->Edit();
            f.EntrustAmount.SetValue(entrusted);
            f.DealAmount.SetValue(dealt);
            f.LeftAmount.SetValue(left);
            // The top row's amount stays the sum made when it was built.
            const double amount = f.Amount.AsFloat();
            f.DealRatio.SetValue(DivideOrDefault(0, amount, dealt));
            f.EntrustRatio.SetValue(DivideOrDefault(0, amount, entrusted));
            SetExecuteStatuses(q, qint64(dealt), qint64(entrusted), qint64(amount));
            // The mark of the changed line is passed up, so the summary row shows it as well. It
            // is never taken away here.
            if (subscribe == QLatin1String("1"))
                q->FieldByName(QStringLiteral("VC_SUBSCRIBE")).SetValue(subscribe);
            q->Post();
            // The cursor is left on the summary row, and ApplyLocalInstrData relies on this to
            // copy that row to the tree.
            return true;
        }
        // Lines the tree still shows are counted even if they no longer pass the filter. A line
        // that has just been completed would otherwise drop out of the sum while it is still on
        // show.
        if (RowPassesStatusFilter(q, true)) {
            entrusted += f.EntrustAmount.AsFloat();
            dealt += f.DealAmount.AsFloat();
            left += f.LeftAmount.AsFloat();
        }
    }
    // Reached when no layer 1 row stands above the line. The result is true here too, so a caller
    // has to check the layer of the current record before it takes it for a summary row.
    q->First();
    return true;
}

void TfrmMainInstrQuery::DumpInstrRow(TKwDataSet* DataSet)
{
    // Leaves before any text is put together, so a pane without logging pays nothing for the call.
    if (!LogEnabled)
        return;
    TKwDataSet* q = DataSet ? DataSet : kwqrybase;
    QString line = QStringLiteral("\r\n===============kwqrybase==================\r\n");
    const char* const names[] = {"L_DAILY_INSTRUCTION_NO",
                                 "L_INDEX_DAILY_MODIFY",
                                 "VC_INTER_CODE",
                                 "l_fund_id",
                                 "l_asset_id",
                                 "vc_inter_code",
                                 "L_AMOUNT",
                                 "L_ENTRUST_AMOUNT",
                                 "L_DEAL_AMOUNT"};
    for (const char* n : names)
        line += q->FieldByName(QString::fromLatin1(n)).AsString() + QStringLiteral("   ");
    line += q->FieldByName(QStringLiteral("l_Layer_num")).AsString() + QString(9, QLatin1Char(' ')) + QStringLiteral("\r\n");
    WriteDebugLog(line);
}

void TfrmMainInstrQuery::ApplyLocalInstrData(std::vector<RSubscribeInstrData>& Records, int High, const QString& Kind)
{
    // Before the first load there are no rows to update, and that load will read the current
    // figures itself.
    if (!(Loading || kwtrqrybase->Active()) || QueryCount == 0)
        return;
    QryBaseDataOpPre();
    // Created after the early return above, so AfterRefresh follows on every way out from here on,
    // including that of an unknown Kind.
    struct TAfter {
        TfrmMainInstrQuery* Pane;
        ~TAfter() { Pane->AfterRefresh(); }
    } after{this};
    if (Kind != QLatin1String("1") && Kind != QLatin1String("3"))
        return;
    TKwDataSet* q = kwqrybase;
    const TInstrFields& f = LineFields(q);
    TKwField& today = q->FieldByName(QStringLiteral("L_TODAY_ENTRUST_AMOUNT"));
    TKwField& subscribe = q->FieldByName(QStringLiteral("VC_SUBSCRIBE"));
    // High is the index of the last record, not a count. It is cut to the vector, and -1 means
    // there is nothing to do.
    const int last = std::min(High, int(Records.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        const RSubscribeInstrData& d = Records[size_t(i)];
        // Kind "3" takes just the records marked as modified, while kind "1" takes them all.
        if (Kind == QLatin1String("3") && !d.b_modified)
            continue;
        const int row = FindLineRow(d.l_daily_instruction_no, d.l_index_daily_modify, d.vc_inter_code, d.l_asset_id);
        // Record numbers start at 1, so 0 means the line is not loaded here, and the record is
        // skipped.
        if (row == 0)
            continue;
        q->SetRecNo(row);
        q->Edit();
        if (Kind == QLatin1String("1")) {
            // A new order of 200 on a line with amount 1000 and 300 entrusted gives 500 entrusted,
            // and what is left falls from 700 to 500. Today's figure grows with it.
            f.EntrustAmount.SetValue(f.EntrustAmount.AsFloat() + d.en_entrust_amount);
            today.SetValue(today.AsFloat() + d.en_entrust_amount);
            f.LeftAmount.SetValue(f.LeftAmount.AsFloat() - d.en_entrust_amount);
            f.DealRatio.SetValue(DivideOrDefault(0, f.Amount.AsFloat(), f.DealAmount.AsFloat()));
        } else {
            // The change is added in whole numbers, and the rest is worked out from the amount and
            // not from its old value. The entrusted amount must therefore be written first.
            // Today's figure is not touched.
            f.EntrustAmount.SetValue(qint64(f.EntrustAmount.AsFloat()) + qint64(d.en_entrust_amount));
            f.LeftAmount.SetValue(qint64(f.Amount.AsFloat()) - qint64(f.EntrustAmount.AsFloat()));
        }
        // Reads the entrusted amount just written, as do the statuses below, so both must come
        // after the two branches.
        f.EntrustRatio.SetValue(DivideOrDefault(0, f.Amount.AsFloat(), f.EntrustAmount.AsFloat()));
        subscribe.SetValue(QStringLiteral("1"));
        SetRowIdentity(q);
        SetExecuteStatuses(q, qint64(f.DealAmount.AsFloat()), qint64(f.EntrustAmount.AsFloat()), qint64(f.Amount.AsFloat()));
        q->Post();
        if (Kind == QLatin1String("1"))
            DumpInstrRow(q);
        // Copied while the cursor is still on the line, before RecalcSummaryRow moves it.
        CopyCurrentRowToTree();
        q->SetRecNo(row);
        // The layer is checked as well because true may also mean that no summary row was found,
        // in which case the cursor stands on a line.
        if (RecalcSummaryRow(q) && f.LayerNum.AsInteger() == 1)
            CopyCurrentRowToTree();
    }
    if (DirectionLimit == QLatin1String("1")) {
        const bool boxes = kwtrqrybase->Active() && !kwtrqrybase->IsEmpty();
        DBGridEh1->header()->setSectionHidden(kwtrqrybase->FieldByName(QStringLiteral("CHECK_FLAG")).Index, !boxes);
    }
}

void PushInstrDataToQueryPanesUnlocked(std::vector<RSubscribeInstrData>& Records, int High, const QString& Kind)
{
    // Walks a copy, so a pane that is added or removed during a call does not upset the loop.
    const std::vector<TfrmMainInstrQuery*> panes = InstrQueryPanes();
    for (TfrmMainInstrQuery* pane : panes)
        if (pane)
            pane->ApplyLocalInstrData(Records, High, Kind);
}

// Only the lock is added here. The panes are updated while it is held, so nothing called from them
// may take it again.
void PushInstrDataToQueryPanesLocked(std::vector<RSubscribeInstrData>& Records, int High, const QString& Kind)
{
    std::lock_guard<std::mutex> guard(InstrQueryPaneLock());
    PushInstrDataToQueryPanesUnlocked(Records, High, Kind);
}

void InstallInstrPaneHandOver()
{
    // Connects the sender of local changes with the listed panes. Nothing is captured, so the
    // function stays usable however long it is kept.
    SetPushInstrDataToQueryPanes([](std::vector<RSubscribeInstrData>& records, int high, const QString& kind) {
        PushInstrDataToQueryPanesLocked(records, high, kind);
        return 1;
    });
}

// ---- the combination window's pane ----------------------------------------------------------

TfrmMainInstrQuery* CreateInstrQueryPaneCombi(QWidget* Sheet, trendform::TFrmTrendForm* TrendForm, int RatioDecimals)
{
    // Runs for each pane created and sets the same function again.
    InstallInstrPaneHandOver();
    // The sheet is the Qt parent and deletes the pane with itself. Without a sheet the caller has
    // to delete it.
    auto* pane = new TfrmMainInstrQuery(Sheet);
    // The chart is optional. Rows 1 and 2 get their headings with a dash for the price, and rows 3
    // to 10 are emptied, so nothing from an earlier use remains.
    if (TrendForm) {
        const QColor green(0x50, 0xFF, 0x50);
        // Texts as they stand: the chart's kind 1 would turn "——" into "0".
        TrendForm->SetQuoteField(1, QStringLiteral("涨停"), QStringLiteral("——"), 0, green, 0);
        TrendForm->SetQuoteField(2, QStringLiteral("跌停"), QStringLiteral("——"), 0, green, 0);
        for (int row = 3; row <= 10; ++row)
            TrendForm->SetQuoteField(row, QString(), QString(), 0, green, 0);
    }
    pane->RatioDecimals = RatioDecimals;
    pane->TrendForm = TrendForm;
    if (Sheet) {
        // Adds to the sheet's layout if there is one, because a widget can have only one layout at
        // a time.
        auto* layout = Sheet->layout() ? Sheet->layout() : new QVBoxLayout(Sheet);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(pane);
    }
    // Makes the pane a plain child and not a window. Changing the flags can hide a widget, so
    // show() has to come later.
    pane->setWindowFlags(Qt::Widget);
    pane->pnl1->hide();
    pane->ToolBar1->hide();
    pane->pnltop->hide();
    // Set before anything is loaded, so the first statement already carries the limit to
    // directions 1 to 4.
    pane->SetDirectionLimit(QStringLiteral("1"));
    pane->btnRefreshPrice->show();
    // In company mode 2 an instruction is called a scheme, so the headings of the number, price
    // and amount columns change; the fields behind them stay the same.
    const bool scheme = GetCompanyInstructionMode() == 2;
    pane->kwtrqrybasetheLayerField->DisplayLabel = scheme ? QStringLiteral("方案序号") : QStringLiteral("指令序号");
    pane->kwtrqrybase->FieldByName(QStringLiteral("EN_PRICE1")).DisplayLabel = scheme ? QStringLiteral("方案价格")
                                                                                      : QStringLiteral("指令价格");
    pane->kwtrqrybase->FieldByName(QStringLiteral("L_AMOUNT")).DisplayLabel = scheme ? QStringLiteral("方案数量")
                                                                                     : QStringLiteral("指令数量");
    TDBGridEhFeatures::Of(pane->DBGridEh1)->SetSelectVisible(QStringLiteral("CHECK_FLAG"), true);
    // Must be set before the pane is shown, since FormShow restores the layout stored under this
    // name. It has to stay the same for a stored layout to be found again.
    pane->LayoutKey = QStringLiteral("TfrmMainInstrQuery_Combi");
    // From here on local changes reach the pane through PushInstrDataToQueryPanesUnlocked; until
    // its first load is done it ignores them.
    InstrQueryPanes().push_back(pane);
    pane->LogEnabled = false;
    pane->btnShowLogMsg->hide();
    pane->show();
    return pane;
}

void FocusInstrQueryGrid(TfrmMainInstrQuery* Pane)
{
    // A missing pane is accepted. During a load the grid is disabled, and the focus then stays
    // where BeginLoading put it.
    if (Pane && Pane->DBGridEh1->isVisible() && Pane->DBGridEh1->isEnabled())
        Pane->DBGridEh1->setFocus();
}

}  // namespace orders
