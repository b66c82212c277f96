/*
 * Builds one page that serves two deal classes by the letter in Mode, "E" for bulk trades and "I"
 * for fixed income. RefreshInstructions loads the instruction list, a double click copies a line
 * into Selected and prefills the entry, and the validators keep price, amount and balance in step.
 * btnOutApplyExeClick then checks the instruction, cash, position and limits again and writes a
 * review record, sends an entrust or records a deal. Selected is the state these steps share, so
 * the double click has to fill it before the availability, fee or confirming code runs. Locking
 * and the review records work on the same list, with Loading marking ticks written by code.
 */
#include "orders/posttrade/deals/bulktradeconfirmform.h"

#include "framework/ui/controls/datagrid.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/query/rowpacket.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridexport.h"
#include "framework/ui/forms/gridprint.h"
#include "framework/ui/forms/windowmessages.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/engine/fundchecks.h"
#include "framework/data/common/kwerror.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/shortfall.h"
#include "instructions/engine/instrshare.h"
#include "instructions/engine/instrsqlexpr.h"
#include "framework/ui/business/k5public.h"
#include "orders/services/enable/enablepublic.h"
#include "orders/services/risk/uriskinterface.h"
#include "framework/data/middleware/layouts/bankdealinterface.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/send/sendentrusts.h"
#include "orders/posttrade/deals/bulkentrustdealitem.h"
#include "orders/posttrade/deals/bulkinstrqrydlg.h"
#include "orders/posttrade/deals/dealcheckpage.h"
#include "orders/posttrade/deals/dealoutputs.h"
#include "orders/posttrade/deals/fixedincomeconfpara.h"
#include "orders/posttrade/dealroutines.h"
#include "orders/posttrade/fixedincomedealdef.h"
#include "orders/posttrade/sqltextview.h"
#include "orders/services/views/formqueryclientdatabase.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QRadioButton>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace orders {

namespace cache = instructions::cache;

namespace {

// One entry of the table that drives the instruction list. setupUi adds the query's fields from
// it, and SetTitles and ApplyColumns take the headings from it, so a new column needs an entry
// here as well as a column in InstructionSql, unless it is calculated.
struct TInstrField {
    const char* Name;
    uint8_t Type;
    // Text length for string fields; the integer and float entries leave it at 0.
    int Size;
    const char* Title;  // empty: not shown
    // True for a column the statement does not return. The page writes these itself through
    // ModifyRows: B_LOCK_FLAG in FillLockFlags and SetLockTick, the holder and seat columns in
    // FillSeatColumns.
    bool Calculated = false;
};

// Grid order first, then the fields the page reads but does not show.
const TInstrField kInstrFields[] = {
    {"B_LOCK_FLAG", kwfield::ftString, 1, "锁定", true},
    {"L_DATE", kwfield::ftInteger, 0, "日期"},
    {"L_BEGIN_TIME", kwfield::ftInteger, 0, "开始时间"},
    {"L_END_TIME", kwfield::ftInteger, 0, "结束时间"},
    {"L_DAILY_INSTRUCTION_NO", kwfield::ftInteger, 0, "指令序号"},
    {"L_FUND_ID", kwfield::ftInteger, 0, "账户"},
    {"L_BASECOMBI_ID", kwfield::ftInteger, 0, "单元"},
    {"C_INVEST_TYPE", kwfield::ftString, 1, "投资类型"},
    {"vc_holder_id", kwfield::ftString, 20, "股东代码", true},
    {"vc_seat_id", kwfield::ftString, 20, "持仓席位", true},
    {"vc_trade_seat", kwfield::ftString, 20, "交易席位", true},
    {"VC_INTER_CODE", kwfield::ftString, 8, "证券代码"},
    {"VC_STOCK_NAME", kwfield::ftString, 8, "证券名称"},
    {"C_ENTRUST_DIRECTION", kwfield::ftString, 1, "委托方向"},
    {"EN_PRICE1", kwfield::ftFloat, 0, "指令价格"},
    {"L_AMOUNT", kwfield::ftFloat, 0, "指令数量"},
    {"EN_BALANCE", kwfield::ftFloat, 0, "指令金额"},
    {"L_TODAY_DEAL_AMOUNT", kwfield::ftFloat, 0, "已成交数量"},
    {"L_TODAY_ENTRUST_AMOUNT", kwfield::ftFloat, 0, "已委托数量"},
    {"L_TRADE_RIVAL_NO", kwfield::ftInteger, 0, "交易对手"},
    {"C_ENTRUST_EXECUTE_STATUS", kwfield::ftString, 1, "委托状态"},
    {"C_DEAL_EXECUTE_STATUS", kwfield::ftString, 1, "成交状态"},
    {"C_TARGET_TYPE", kwfield::ftString, 1, "控制方式"},
    {"EN_TARGET_VALUE", kwfield::ftFloat, 0, "目标值"},
    {"vc_engaged_no", kwfield::ftString, 8, "约定号"},
    {"C_INSTRUCTION_LEVEL", kwfield::ftString, 1, "操作级别"},
    {"L_SETTLE_SPEED", kwfield::ftInteger, 0, "清算速度"},
    {"VC_RIVAL_SEAT", kwfield::ftString, 6, "对手席位"},
    {"C_LOCK_FLAG", kwfield::ftString, 1, ""},
    {"L_INDEX_DAILY_MODIFY", kwfield::ftInteger, 0, ""},
    {"EN_TODAY_DEAL_BALANCE", kwfield::ftFloat, 0, ""},
    {"EN_TODAY_ENTRUST_BALANCE", kwfield::ftFloat, 0, ""},
    {"C_INSTRUCTION_STATUS", kwfield::ftString, 1, ""},
    {"C_MARKET_NO", kwfield::ftString, 1, ""},
    {"L_BEGIN_DATE", kwfield::ftInteger, 0, ""},
    {"L_END_DATE", kwfield::ftInteger, 0, ""},
    {"EN_INTEREST", kwfield::ftFloat, 0, ""},
    {"leftbalance", kwfield::ftFloat, 0, ""},
    {"VC_ENGAGED_NO_BAK", kwfield::ftString, 8, ""},
    {"VC_SUMMARY", kwfield::ftString, 128, ""},
    {"EN_FACT_PRICE", kwfield::ftFloat, 0, ""},
};

// Picks the mask by the number of decimals: 0, 2 and 3 have their own, and whatever else is asked
// for gets four places. For example 1234.5 with 2 decimals gives 1,234.50, and with 4 gives
// 1,234.5000.
QString Grouped(double Value, int Decimals)
{
    return FormatFloatMask(Value, Decimals == 0   ? u"#,##0"
                                  : Decimals == 2 ? u"#,##0.00"
                                  : Decimals == 3 ? u"#,##0.000"
                                                  : u"#,##0.0000");
}

QString DateText(const QString& V)
{
    return FormatIntDateText(V.trimmed());
}

QString TimeText(const QString& V)
{
    const QString t = V.trimmed();
    // An empty cell has to leave before the padding below, which would turn it into 000000 and
    // show it as midnight. A value such as 93000 goes on and becomes 093000.
    if (t.isEmpty())
        return t;
    // Times before ten o'clock have five digits.
    return FormatIntTimeText(t.rightJustified(6, QLatin1Char('0')));
}

}  // namespace

// Mode is set in the initialiser list because setupUi already reads it for the caption. The
// widgets must exist before FormCreate, which adapts them to the class and runs the first query.
// creating_ is cleared last, once that query is done.
TBulkTradeConfirmForm::TBulkTradeConfirmForm(QWidget* Owner, const QString& ModeLetter) : TKwForm(Owner), Mode(ModeLetter)
{
    setupUi();
    FormCreate();
    creating_ = false;
}

// Creates the widgets, queries, display callbacks and connections that both classes use;
// FormCreate later hides what a class does not need. The order counts: the queries come before
// their grid models, the tab pages before the layouts placed in them, and the entry panel before
// the connections to its buttons.
void TBulkTradeConfirmForm::setupUi()
{
    setObjectName(QStringLiteral("BulkTradeConfirmForm"));
    SetCaption(Mode == QLatin1String("I") ? QStringLiteral("固定收益成交确认") : QStringLiteral("大宗交易交易确认"));
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);

    auto* bar = new QWidget(Client());
    bar->setObjectName(QStringLiteral("pnlTop"));
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(4, 2, 4, 2);
    const auto button = [&](const char* Name, const char* Text) {
        auto* b = new QPushButton(QString::fromUtf8(Text), bar);
        b->setObjectName(QLatin1String(Name));
        // In Qt an auto-default button inside a dialog answers the Enter key. With this off, Enter
        // pressed in a field does not set off a button.
        b->setAutoDefault(false);
        barRow->addWidget(b);
        return b;
    };
    btnQuery = button("btnQuery", "查询");
    btnAdvQuery = button("btnAdvQuery", "高级查询");
    btnPrint = button("btnPrint", "打印");
    btnExport = button("btnExport", "导出");
    barRow->addStretch();
    outer->addWidget(bar);

    auto* split = new QSplitter(Qt::Vertical, Client());
    split->setObjectName(QStringLiteral("spltMain"));
    auto* upper = new QWidget(split);
    auto* upperCol = new QVBoxLayout(upper);
    upperCol->setContentsMargins(0, 0, 0, 0);

    kwqryInstr = new TKWQuery(this);
    kwqryInstr->setObjectName(QStringLiteral("kwqryInstr"));
    kwqryInstr->SetSyncReq(true);
    // The fields are declared before a statement has been opened, because SetTitles and FormCreate
    // look them up by name while the page is still being built. They are added in the order of the
    // table, which puts B_LOCK_FLAG in column 0, as the width set in ApplyColumns expects.
    for (const TInstrField& f : kInstrFields)
        kwqryInstr->AddField(QString::fromLatin1(f.Name), f.Type, f.Size, false,
                             f.Calculated ? TKwFieldDef::fkInternalCalc : TKwFieldDef::fkData);
    dsInstr = new TViewGridModel(kwqryInstr, this);
    dbgrdInstr = new QTableView(upper);
    dbgrdInstr->setObjectName(QStringLiteral("dbgrdInstr"));
    dbgrdInstr->setModel(dsInstr);
    dbgrdInstr->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgrdInstr->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgrdInstr->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Titles sort the list locally; until one is clicked the list keeps the statement's order.
    dbgrdInstr->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Qt sorts at once by the header's current indicator when sorting is switched on, so the
    // indicator has to stand at -1 before this call. Otherwise the list would lose the descending
    // instruction order that InstructionSql gives it.
    dbgrdInstr->setSortingEnabled(true);
    dbgrdInstr->verticalHeader()->hide();
    dbgrdInstr->setItemDelegate(new TRowColourDelegate(dbgrdInstr));
    upperCol->addWidget(dbgrdInstr, 1);
    // The sum line: the count of lines and the sums of amounts and balances.
    TDBGridEhFeatures* sums = TDBGridEhFeatures::Of(dbgrdInstr);
    sums->FooterRowCount = 1;
    sums->SetColumnFooter(QStringLiteral("L_DAILY_INSTRUCTION_NO"), {TFooterValueType::fvtCount, QStringLiteral("0条"), {}});
    for (const char* f : {"L_AMOUNT", "L_TODAY_DEAL_AMOUNT", "L_TODAY_ENTRUST_AMOUNT"})
        sums->SetColumnFooter(QString::fromLatin1(f), {TFooterValueType::fvtSum, QStringLiteral("#,##0"), {}});
    sums->SetColumnFooter(QStringLiteral("EN_BALANCE"), {TFooterValueType::fvtSum, QStringLiteral("#,##0.00"), {}});
    sums->ApplyFooter();

    auto* options = new QWidget(upper);
    options->setObjectName(QStringLiteral("pnlOption"));
    auto* optRow = new QHBoxLayout(options);
    optRow->setContentsMargins(4, 0, 4, 0);
    const auto box = [&](const char* Name, const char* Text) {
        auto* c = new TKwCheckBox(QString::fromUtf8(Text), options);
        c->setObjectName(QLatin1String(Name));
        optRow->addWidget(c);
        return c;
    };
    // The design order from the left; the fixed-income page closes the gap of the first.
    chkEntrustFinished = box("chkEntrustFinished", "委托已完成");
    chkDealFinished = box("chkDealFinished", "成交已完成");
    chkShowModified = box("chkShowModified", "显示已修改");
    chkShowCanceled = box("chkShowCanceled", "显示已撤销");
    optRow->addStretch();
    auto* refresh = new QWidget(options);
    refresh->setObjectName(QStringLiteral("pnlRefresh"));
    auto* refreshRow = new QHBoxLayout(refresh);
    refreshRow->setContentsMargins(0, 0, 0, 0);
    chkAutoRefresh = new TKwCheckBox(QStringLiteral("自动刷新 频率        秒"), refresh);
    chkAutoRefresh->setObjectName(QStringLiteral("chkAutoRefresh"));
    spedtRefresh = new TSpinEdit(refresh);
    spedtRefresh->setObjectName(QStringLiteral("spedtRefresh"));
    // 0 may be typed; it is set back to 1.
    spedtRefresh->setRange(0, 999);
    spedtRefresh->setValue(5);
    spedtRefresh->setEnabled(false);
    refreshRow->addWidget(chkAutoRefresh);
    PlaceInCaptionGap(chkAutoRefresh, spedtRefresh, refreshRow);
    optRow->addWidget(refresh);
    upperCol->addWidget(options);

    // Below the list: the availability and review tabs at the left, the deal entry at the right.
    auto* lower = new QSplitter(Qt::Horizontal, split);
    lower->setObjectName(QStringLiteral("spltLower"));
    pgInfo = new TPageControl(lower);
    pgInfo->setObjectName(QStringLiteral("pgInfo"));
    tsEnableInfo = pgInfo->AddPage(QStringLiteral("可用信息"), QStringLiteral("tsEnableInfo"));
    tsCheckInfo = pgInfo->AddPage(QStringLiteral("复核信息"), QStringLiteral("tsCheckInfo"));
    // Has to run before the connections further down, because btnReset and btnParamSet are created
    // inside it. SetupAvailability in turn needs the tsEnableInfo page added just above.
    SetupDealPanel(lower);
    SetupAvailability();
    lower->setStretchFactor(0, 3);
    lower->setStretchFactor(1, 2);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    outer->addWidget(split, 1);

    auto* checkCol = new QVBoxLayout(tsCheckInfo);
    checkCol->setContentsMargins(0, 0, 0, 0);
    auto* checkBoxes = new QHBoxLayout();
    const auto reviewBox = [&](const char* Name, const char* Text) {
        auto* c = new TKwCheckBox(QString::fromUtf8(Text), tsCheckInfo);
        c->setObjectName(QLatin1String(Name));
        checkBoxes->addWidget(c);
        return c;
    };
    chkShowPassed = reviewBox("chkShowPassed", "显示复核通过");
    chkShowRefused = reviewBox("chkShowRefused", "显示复核拒绝");
    chkShowPassedFailed = reviewBox("chkShowPassedFailed", "显示复核通过但确认失败");
    checkBoxes->addStretch();
    checkCol->addLayout(checkBoxes);
    kwqryCheckInfo = new TKWQuery(this);
    kwqryCheckInfo->setObjectName(QStringLiteral("kwqryCheckInfo"));
    kwqryCheckInfo->SetSyncReq(true);
    dsCheckInfo = new TViewGridModel(kwqryCheckInfo, this);
    dbgrdCheckInfo = new QTableView(tsCheckInfo);
    dbgrdCheckInfo->setObjectName(QStringLiteral("dbgrdCheckInfo"));
    dbgrdCheckInfo->setModel(dsCheckInfo);
    dbgrdCheckInfo->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgrdCheckInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgrdCheckInfo->verticalHeader()->hide();
    checkCol->addWidget(dbgrdCheckInfo, 1);
    // Turns stored codes and numbers into display text while the query keeps the raw values.
    // Handled starts as true, so a branch for a known field need only return; a field without a
    // branch reaches the end, where it is set back to false and the value is left to the model.
    dsCheckInfo->OnGetText = [this](int, const QString& F, const QVariant& Value, bool& Handled) -> QString {
        Handled = true;
        const QString V = Value.toString().trimmed();
        if (IsField(F, "c_check_status")) {
            static const char* const kTexts[] = {"未复核", "复核通过", "复核拒绝", "无效", "复核通过但确认失败"};
            // The codes count from 1 and the array from 0, so code 2 reads kTexts[1], "复核通过". A
            // code outside 1 to 5, or text that is not a number and therefore counts as 0, is
            // shown as it is stored.
            const int code = V.toInt();
            return code >= 1 && code <= 5 ? QString::fromUtf8(kTexts[code - 1]) : V;
        }
        // A date of 0 or an empty cell gives a blank instead of a formatted zero, as with a record
        // that carries no review date.
        if (IsField(F, "l_date") || IsField(F, "l_check_date"))
            return V.toInt() > 0 ? DateText(V) : QString();
        if (IsField(F, "l_fund_id"))
            return cache::FundName(V.toInt());
        if (IsField(F, "l_basecombi_id")) {
            // A combination that is not in the cache yields a null pointer, and the cell stays
            // blank.
            const RCombi* c = cache::Combi(V.toInt());
            return c ? cache::Text(c->CombiName) : QString();
        }
        if (IsField(F, "en_price"))
            return Grouped(Value.toDouble(), 4);
        // The amount is stored in 张 and ten of them make one 手. With AmountUnit "1" a stored 1250
        // is therefore shown as 125.0, otherwise as 1,250. btnParamSetClick repaints the grid
        // after a change of unit because this is worked out while painting.
        if (IsField(F, "en_amount"))
            return AmountUnit == QLatin1String("1") ? FormatFloatMask(Value.toDouble() / 10, u"#,##0.0")
                                                    : Grouped(Value.toDouble(), 0);
        if (IsField(F, "en_balance"))
            return Grouped(Value.toDouble(), 2);
        Handled = false;
        return QString();
    };

    // Passed green, refused maroon, passed but failed red.
    dsCheckInfo->OnCellColor = [this](int Row, const QString&) {
        TKwField* f = kwqryCheckInfo->FindField(QStringLiteral("c_check_status"));
        const QString status = f ? kwqryCheckInfo->TextAt(Row, f->Index()).trimmed() : QString();
        if (status == QLatin1String("2"))
            return QColor(0, 128, 0);
        if (status == QLatin1String("3"))
            return QColor(128, 0, 0);
        if (status == QLatin1String("5"))
            return QColor(Qt::red);
        // Status 1 and 4, not reviewed and void, end here. A default QColor is invalid in Qt,
        // which stands for having no colour to give.
        return QColor();
    };
    dbgrdCheckInfo->setItemDelegate(new TRowColourDelegate(dbgrdCheckInfo));

    pmInstr = new QMenu(this);
    pmInstr->setObjectName(QStringLiteral("pmInstr"));
    actLockAll = pmInstr->addAction(QStringLiteral("全部锁定"));
    actLockAll->setObjectName(QStringLiteral("LockAllInstr"));
    actUnlockAll = pmInstr->addAction(QStringLiteral("全部解锁"));
    actUnlockAll->setObjectName(QStringLiteral("UnlockAllInstr"));
    connect(actLockAll, &QAction::triggered, this, [this] { LockAllInstrClick(); });
    connect(actUnlockAll, &QAction::triggered, this, [this] { UnlockAllInstrClick(); });
    // Qt emits this signal only while the widget's policy is CustomContextMenu. FillLockFlags sets
    // that policy when locks are in use and NoContextMenu when they are not, so the lock menu
    // follows the system parameter without a test here. The position comes in viewport
    // coordinates, hence the mapping through the viewport.
    connect(dbgrdInstr, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& At) { pmInstr->popup(dbgrdInstr->viewport()->mapToGlobal(At)); });
    // A click on the lock column asks for the other state of the box.
    connect(dbgrdInstr, &QAbstractItemView::clicked, this, [this](const QModelIndex& At) {
        TKwField* lock = kwqryInstr->FindField(QStringLiteral("B_LOCK_FLAG"));
        if (!lock || At.column() != lock->Index() || !kwqryInstr->Active() || At.row() >= kwqryInstr->RecordCount())
            return;
        if (dbgrdInstr->isColumnHidden(lock->Index()))
            return;
        // The box is turned first and the database asked afterwards. SetLockTick writes under
        // Loading, which does not count as a user's change, so the handler has to be called by
        // hand. If the lock or unlock fails, that handler turns the box back.
        const bool was = LockTicked(At.row());
        SetLockTick(At.row(), !was);
        kwqryInstrB_LOCK_FLAGChange(At.row(), !was);
    });

    // The list's current line follows the grid's, as the review records and the kept key read it.
    connect(dbgrdInstr->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& At) {
        // Grid rows count from 0 and RecNo from 1, so row 0 is record 1. Nothing is done when both
        // already agree, which stops the two from driving each other, nor while FillSeatColumns
        // holds the query in an update.
        if (kwqryInstr->Active() && At.isValid() && kwqryInstr->RecNo() != At.row() + 1 && !kwqryInstr->IsUpdating())
            kwqryInstr->SetRecNo(At.row() + 1);
    });
    connect(dbgrdInstr, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& At) {
        // A failed look-up ends the selection with its message; the page stays usable.
        try {
            dbgdOrderDblClick(At.row());
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
        }
    });

    // These three pickers serve as look-ups and are hidden below. FillSeatColumns sets their
    // filters for a line's market, holder and combination, refreshes them and reads the items.
    // They are separate from the pickers of the entry panel, so filling the list does not disturb
    // a deal being entered.
    bcTradeSeat = new TBcTradeseat(this);
    bcTradeSeat->setObjectName(QStringLiteral("bcTradeSeat"));
    bcStockHolder = new TBcStockHolder(this);
    bcStockHolder->setObjectName(QStringLiteral("bcStockHolder"));
    bcHolderSeat = new TBcTradeseat(this);
    bcHolderSeat->setObjectName(QStringLiteral("bcHolderSeat"));
    for (QWidget* w :
         {static_cast<QWidget*>(bcTradeSeat), static_cast<QWidget*>(bcStockHolder), static_cast<QWidget*>(bcHolderSeat)})
        w->hide();

    tmrRefresh = new QTimer(this);
    tmrRefresh->setObjectName(QStringLiteral("tmrRefresh"));
    // Matches the 5 seconds already put into spedtRefresh. The spin box's change signal is
    // connected further down, so setting its value did not reach the timer and the interval is
    // given here as well. The timer itself starts in chkAutoRefreshClick.
    tmrRefresh->setInterval(5000);

    const auto action = [this](const char* Name, const QKeySequence& Key) {
        auto* a = new QAction(this);
        a->setObjectName(QLatin1String(Name));
        a->setShortcut(Key);
        // The shortcut works while the focus is on this page or on one of its children, so
        // pressing F5 elsewhere in the application does not reload this list. It also needs the
        // addAction call below, since Qt ties a shortcut to the widgets that hold its action.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        return a;
    };
    actRefresh = action("actRefresh", QKeySequence(Qt::Key_F5));
    actShowSql = action("actShowSql", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));

    connect(btnQuery, &QPushButton::clicked, this, [this] { RefreshInstructions(); });
    connect(actRefresh, &QAction::triggered, this, [this] {
        if (MayAct())
            RefreshInstructions();
    });
    connect(actShowSql, &QAction::triggered, this, [this] { actShowSqlExecute(); });
    connect(btnAdvQuery, &QPushButton::clicked, this, [this] { btnAdvQueryClick(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnExport, &QPushButton::clicked, this, [this] { btnExportClick(); });
    connect(btnParamSet, &QPushButton::clicked, this, [this] { btnParamSetClick(); });
    connect(btnReset, &QPushButton::clicked, this, [this] { btnResetClick(); });
    // The check boxes are connected by clicked and not by toggled. chkDealFinishedClick and
    // chkEntrustFinishedClick set each other's box with setChecked, which does not emit clicked,
    // so one click leads to one refresh and not to a chain of them.
    connect(chkDealFinished, &QAbstractButton::clicked, this, [this] { chkDealFinishedClick(); });
    connect(chkEntrustFinished, &QAbstractButton::clicked, this, [this] { chkEntrustFinishedClick(); });
    connect(chkShowModified, &QAbstractButton::clicked, this, [this] { RefreshInstructions(); });
    connect(chkShowCanceled, &QAbstractButton::clicked, this, [this] { RefreshInstructions(); });
    connect(chkAutoRefresh, &QAbstractButton::clicked, this, [this] { chkAutoRefreshClick(); });
    connect(spedtRefresh, &QSpinBox::valueChanged, this, [this] { spedtRefreshChange(); });
    connect(tmrRefresh, &QTimer::timeout, this, [this] { tmrRefreshTimer(); });

    // Gives the list its display text, in the same way as the review grid. Some cells depend on
    // another field of the same line, for example the direction's name on the security's market,
    // and fetch it through raw with the row being painted rather than the current record.
    dsInstr->OnGetText = [this](int Row, const QString& F, const QVariant& Value, bool& Handled) -> QString {
        Handled = true;
        const QString V = Value.toString();
        const auto raw = [&](const char* Field) {
            TKwField* f = kwqryInstr->FindField(QLatin1String(Field));
            return f ? kwqryInstr->TextAt(Row, f->Index()).trimmed() : QString();
        };
        if (IsField(F, "b_lock_flag"))
            return V == QLatin1String("1") ? QStringLiteral("√") : QString();
        if (IsField(F, "l_date"))
            return DateText(V);
        if (IsField(F, "l_begin_time") || IsField(F, "l_end_time"))
            return TimeText(V);
        if (IsField(F, "l_fund_id"))
            return cache::FundName(V.toInt());
        if (IsField(F, "l_basecombi_id"))
            return CombiAssetName(V.toInt());
        if (IsField(F, "c_invest_type"))
            return cache::DictionaryText(40351, V.trimmed());
        if (IsField(F, "vc_inter_code")) {
            const RStockinfo* s = cache::Stock(V.trimmed());
            return s ? cache::Text(s->ReportCode) : QString();
        }
        // The statement returns the internal code under the name vc_stock_name too, so this cell
        // holds a code and not a name. Both security columns look the same code up in the cache,
        // one for the report code and this one for the name; an unknown code stays blank.
        if (IsField(F, "vc_stock_name")) {
            const RStockinfo* s = cache::Stock(V.trimmed());
            return s ? cache::Text(s->Name) : QString();
        }
        if (IsField(F, "c_entrust_direction")) {
            QString market = cache::StockMarket(raw("VC_INTER_CODE"));
            // Directions are looked up by market and code together. When the security's market
            // cannot be found, market "1" is used so that the direction still gets a name.
            if (market.isEmpty())
                market = QStringLiteral("1");
            const REntrustDirection* d = cache::Direction(market, V.trimmed());
            return d ? cache::Text(d->Name) : QString();
        }
        if (IsField(F, "en_price1"))
            return DealPriceText(Value, raw("VC_INTER_CODE"), Mode == QLatin1String("I") ? 3 : 4);
        if (IsField(F, "l_amount") || IsField(F, "l_today_deal_amount") || IsField(F, "l_today_entrust_amount"))
            return Grouped(Value.toDouble(), 0);
        if (IsField(F, "en_balance"))
            return Grouped(Value.toDouble(), 2);
        if (IsField(F, "l_trade_rival_no")) {
            const int no = V.toInt();
            // Number 0 stands for an instruction without a counterparty and shows as blank;
            // dbgdOrderDblClick treats it in the same way when it fills the entry.
            return no == 0 ? QString() : TradeRivalName(no);
        }
        if (IsField(F, "c_entrust_execute_status") || IsField(F, "c_deal_execute_status"))
            return cache::DictionaryText(40311, V.trimmed());
        if (IsField(F, "c_target_type"))
            return cache::DictionaryText(40313, V.trimmed());
        // The control type decides what the target is: with "1" it is a quantity and is shown
        // without decimals, otherwise with the two decimals of a balance. The same type decides in
        // btnOutApplyExeClick whether amounts or balances are added up against the instruction.
        if (IsField(F, "en_target_value"))
            return Grouped(Value.toDouble(), raw("C_TARGET_TYPE") == QLatin1String("1") ? 0 : 2);
        if (IsField(F, "c_instruction_level"))
            return cache::DictionaryText(40345, V.trimmed());
        // The stored number is the count of days after the trade, so 1 is shown as "T + 1" and 0
        // as "T + 0".
        if (IsField(F, "l_settle_speed"))
            return QStringLiteral("T + ") + V.trimmed();
        Handled = false;
        return QString();
    };
    // The first test that fits decides the colour. For bulk trades maroon marks lines fully
    // entrusted but not fully dealt and green those fully dealt, both with status 1. Blue is
    // status 2, which the "显示已修改" box adds, and red status 3, added by "显示已撤销". For fixed income
    // the green test comes last, so a modified or cancelled line keeps blue or red even when it
    // was dealt.
    dsInstr->OnCellColor = [this](int Row, const QString&) {
        const auto raw = [&](const char* Field) {
            TKwField* f = kwqryInstr->FindField(QLatin1String(Field));
            return f ? kwqryInstr->TextAt(Row, f->Index()).trimmed() : QString();
        };
        const QString entrust = raw("C_ENTRUST_EXECUTE_STATUS"), deal = raw("C_DEAL_EXECUTE_STATUS"),
                      status = raw("C_INSTRUCTION_STATUS");
        const bool bulk = Mode == QLatin1String("E");
        if (bulk && entrust == QLatin1String("3") && deal != QLatin1String("3") && status == QLatin1String("1"))
            return QColor(128, 0, 0);
        if (bulk && deal == QLatin1String("3") && status == QLatin1String("1"))
            return QColor(0, 128, 0);
        if (status == QLatin1String("2"))
            return QColor(Qt::blue);
        if (status == QLatin1String("3"))
            return QColor(Qt::red);
        if (Mode == QLatin1String("I") && deal == QLatin1String("3"))
            return QColor(0, 128, 0);
        return QColor();
    };
    SetTitles();
    resize(1000, 600);
}

// Runs at the end of setupUi, before data exists, and sets the titles and the first choice of
// visible columns. ShowColumn notes that choice by field name, which lets ApplyColumns repeat it
// after a reopen.
void TBulkTradeConfirmForm::SetTitles()
{
    for (const TInstrField& f : kInstrFields) {
        TKwField* field = kwqryInstr->FindField(QString::fromLatin1(f.Name));
        if (!field)
            continue;
        const int c = field->Index();
        if (*f.Title)
            dsInstr->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(f.Title));
        // The seat columns are worked out for the entry; the list keeps them out of sight.
        const bool seat = qstrcmp(f.Name, "vc_holder_id") == 0 || qstrcmp(f.Name, "vc_seat_id") == 0 ||
                          qstrcmp(f.Name, "vc_trade_seat") == 0;
        ShowColumn(QString::fromLatin1(f.Name), *f.Title && !seat);
    }
}

// Keeps the choice in hiddenFields_ as well as in the grid, since the grid loses it when the query
// is reopened. The name is later compared with FieldName() in ApplyColumns, so pass it as it is
// spelled in kInstrFields. FillLockFlags also reads the set to learn whether the lock column has
// already been taken away.
void TBulkTradeConfirmForm::ShowColumn(const QString& Field, bool Shown)
{
    if (Shown)
        hiddenFields_.remove(Field);
    else
        hiddenFields_.insert(Field);
    if (TKwField* f = kwqryInstr->FindField(Field))
        dbgrdInstr->setColumnHidden(f->Index(), !Shown);
}

// Called by RefreshInstructions right after Open. It brings back the titles and the columns noted
// in hiddenFields_, so calls that hide a column before the first query, as in FormCreate, still
// take effect.
void TBulkTradeConfirmForm::ApplyColumns()
{
    // A reopen resets the grid's header; the titles take once there are columns.
    for (const TInstrField& f : kInstrFields)
        if (TKwField* field = kwqryInstr->FindField(QString::fromLatin1(f.Name)); field && *f.Title)
            dsInstr->setHeaderData(field->Index(), Qt::Horizontal, QString::fromUtf8(f.Title));
    for (int c = 0; c < kwqryInstr->FieldCount(); ++c)
        dbgrdInstr->setColumnHidden(c, hiddenFields_.contains(kwqryInstr->Fields(c).FieldName()));
    // Column 0 is B_LOCK_FLAG, the first entry of kInstrFields, and holds no more than a tick
    // mark.
    dbgrdInstr->setColumnWidth(0, 27);
}

// Builds the entry form as rows of frmDeal. A row is later shown or hidden through its field
// widget: the picker itself for a picker, but the container around the editor for the labelled
// rows. That is why FormCreate passes edtDealNo->parentWidget() and not the editor.
void TBulkTradeConfirmForm::SetupDealPanel(QWidget* Parent)
{
    pnlDeal = new QWidget(Parent);
    pnlDeal->setObjectName(QStringLiteral("pnlDeal"));
    frmDeal = new QFormLayout(pnlDeal);
    frmDeal->setContentsMargins(6, 4, 6, 4);
    const auto picker = [&](TBaseControl* P, const char* Name, const char* Caption) {
        P->setObjectName(QLatin1String(Name));
        P->SetCaption(QString::fromUtf8(Caption));
        P->setMinimumHeight(24);
        frmDeal->addRow(P);
    };
    bcfund = new TBcFund(pnlDeal);
    picker(bcfund, "bcfund", "账    户");
    bcAsset = new TBcAsset(pnlDeal);
    picker(bcAsset, "bcAsset", "单    元");
    BcCombi = new TBcCombi(pnlDeal);
    picker(BcCombi, "BcCombi", "组合编号");
    // The row is out of sight, but the picker still carries the combination. RunRiskTrial,
    // SendBulkTradeEntrust and RecordFixedIncomeDeal read its value, so it has to be filled along
    // with the visible pickers.
    frmDeal->setRowVisible(BcCombi, false);
    bcInvestType = new TBcDictionary(pnlDeal);
    bcInvestType->DictionaryNo = QStringLiteral("40351");
    picker(bcInvestType, "bcInvestType", "投资类型");
    bcStockCode = new TBcStockCode(pnlDeal);
    bcStockCode->setObjectName(QStringLiteral("bcStockCode"));
    bcStockCode->SetCaptionCode(QStringLiteral("证券代码"));
    bcStockCode->SetCaptionName(QStringLiteral("证券名称"));
    bcStockCode->SetSearchBtnVisible(false);
    frmDeal->addRow(bcStockCode);
    fmEntrustDirection = new TBcEntrustDirection(pnlDeal);
    picker(fmEntrustDirection, "fmEntrustDirection", "委托方向");
    // The stockholder and the seats of a deal are worked out, not chosen.
    bcstckhldr = new TBcStockHolder(pnlDeal);
    bcstckhldr->setObjectName(QStringLiteral("bcstckhldr"));
    bcstckhldr->SetCaption(QStringLiteral("股东代码"));
    bcHoldSeat = new TBcTradeseat(pnlDeal);
    bcHoldSeat->setObjectName(QStringLiteral("bcHoldSeat"));
    bcHoldSeat->SetCaption(QStringLiteral("持仓席位"));
    bctradeseat = new TBcTradeseat(pnlDeal);
    bctradeseat->setObjectName(QStringLiteral("bctradeseat"));
    bctradeseat->SetCaption(QStringLiteral("交易席位"));
    for (QWidget* w :
         {static_cast<QWidget*>(bcstckhldr), static_cast<QWidget*>(bcHoldSeat), static_cast<QWidget*>(bctradeseat)})
        w->hide();

    // A labelled row of editors (the field is their row widget) with an optional unit label.
    const auto row = [&](const char* LabelName, const char* Label, QLabel** LabelOut,
                         std::initializer_list<std::pair<TKwEdit**, const char*>> Edits, QLabel** Unit, const char* UnitName,
                         const char* UnitText) {
        auto* field = new QWidget(pnlDeal);
        auto* h = new QHBoxLayout(field);
        h->setContentsMargins(0, 0, 0, 0);
        for (const auto& [edit, name] : Edits) {
            *edit = new TKwEdit(field);
            (*edit)->setObjectName(QLatin1String(name));
            h->addWidget(*edit, 1);
        }
        if (Unit) {
            *Unit = new QLabel(QString::fromUtf8(UnitText), field);
            (*Unit)->setObjectName(QLatin1String(UnitName));
            h->addWidget(*Unit);
        }
        auto* label = new QLabel(QString::fromUtf8(Label), pnlDeal);
        label->setObjectName(QLatin1String(LabelName));
        *LabelOut = label;
        frmDeal->addRow(label, field);
    };
    row("lblPrice", "委托价格:", &lblPrice, {{&edtPrice, "edtPrice"}}, &txtPriceUnit, "txtPriceUnit", "元");
    edtPrice->SetKind(TKwEditKind::keNumeric);
    // A starting value; FormCreate raises it to three decimals for fixed income and four for the
    // other class.
    edtPrice->SetNumericPrec(0);
    edtPrice->SetMax(1000000);
    edtPrice->SetMaxLength(18);
    // Two editors share this row: edtAmount counts in 张 or shares and edtParAmount in 手, a tenth
    // of that. ApplyAmountUnitShow shows one of them at a time, and edtAmountValidate keeps the
    // two figures equal in value.
    row("lblAmount", "委托数量:", &lblAmount, {{&edtAmount, "edtAmount"}, {&edtParAmount, "edtParAmount"}}, &txtAmountUnit,
        "txtAmountUnit", "股");
    edtAmount->SetKind(TKwEditKind::keNumeric);
    edtAmount->SetNumericPrec(0);
    edtAmount->DisplayFormat = QStringLiteral("#,##0");
    edtAmount->SetMaxLength(11);
    edtParAmount->SetKind(TKwEditKind::keNumeric);
    // One decimal is enough and also needed, because a single 张 is 0.1 手.
    edtParAmount->SetNumericPrec(1);
    edtParAmount->DisplayFormat = QStringLiteral("#,##0.0");
    row("lblBalance", "委托金额:", &lblBalance, {{&edtBalance, "edtBalance"}}, &txtBalanceUnit, "txtBalanceUnit", "元");
    edtBalance->SetKind(TKwEditKind::keNumeric);
    edtBalance->SetNumericPrec(2);
    edtBalance->DisplayFormat = QStringLiteral("###,##0.00");
    bcTradeRival = new TBaseControl(pnlDeal);
    bcTradeRival->setObjectName(QStringLiteral("bcTradeRival"));
    bcTradeRival->SetCaption(QStringLiteral("交易对手:"));
    bcTradeRival->setMinimumHeight(24);
    // The counterparties depend on the chosen account, so the list is filled through
    // bcTradeRivalRefresh, which needs a value in bcfund. Set the account before calling
    // RefreshItems on this picker.
    bcTradeRival->OnRefresh = [this](QObject*) { bcTradeRivalRefresh(); };
    frmDeal->addRow(bcTradeRival);
    row("lblRivalSeat", "对手席位:", &lblRivalSeat, {{&edtRivalSeat, "edtRivalSeat"}}, nullptr, "", "");
    edtRivalSeat->SetKind(TKwEditKind::keInteger);
    edtRivalSeat->SetMax(1000000);
    edtRivalSeat->SetMaxLength(6);
    row("lblDealNo", "成交编号:", &lblDealNo, {{&edtDealNo, "edtDealNo"}}, nullptr, "", "");
    edtDealNo->SetKind(TKwEditKind::keNumeric);
    edtDealNo->SetNumericPrec(0);
    edtDealNo->SetMax(1000000000);
    edtDealNo->SetMaxLength(18);
    row("lblEngagedNo", "  约定号:", &lblEngagedNo, {{&edtEngagedNo, "edtEngagedNo"}}, nullptr, "", "");
    edtEngagedNo->SetKind(TKwEditKind::keInteger);
    edtEngagedNo->SetMax(100000000);
    edtEngagedNo->SetMaxLength(8);

    pnlSettleSpeed = new QWidget(pnlDeal);
    pnlSettleSpeed->setObjectName(QStringLiteral("pnlSettleSpeed"));
    auto* speeds = new QHBoxLayout(pnlSettleSpeed);
    speeds->setContentsMargins(0, 0, 0, 0);
    rbT1 = new QRadioButton(QStringLiteral("T+1"), pnlSettleSpeed);
    rbT1->setObjectName(QStringLiteral("rbT1"));
    rbT1->setChecked(true);
    rbT0 = new QRadioButton(QStringLiteral("T+0"), pnlSettleSpeed);
    rbT0->setObjectName(QStringLiteral("rbT0"));
    // The two buttons only display the settle speed. The double click checks the one that fits the
    // instruction, and the deal is recorded with Selected.SettleSpeed, not with the state of the
    // buttons.
    for (QRadioButton* b : {rbT1, rbT0}) {
        b->setEnabled(false);
        speeds->addWidget(b);
    }
    speeds->addStretch();
    lblSettleSpeed = new QLabel(QStringLiteral("清算速度:"), pnlDeal);
    lblSettleSpeed->setObjectName(QStringLiteral("lblSettleSpeed"));
    frmDeal->addRow(lblSettleSpeed, pnlSettleSpeed);

    auto* buttons = new QWidget(pnlDeal);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    const auto button = [&](const char* Name, const char* Text) {
        auto* b = new QPushButton(QString::fromUtf8(Text), buttons);
        b->setObjectName(QLatin1String(Name));
        b->setAutoDefault(false);
        buttonRow->addWidget(b);
        return b;
    };
    // A handler refuses what was typed by setting Valid to false. It is also where Selected learns
    // of an edit: FactPrice from the price, EnteredAmount from the amount or the balance. Code
    // that reads these two relies on the handlers having run.
    edtPrice->OnValidate = [this](QWidget*, bool& Valid) { edtPriceValidate(Valid); };
    edtAmount->OnValidate = [this](QWidget*, bool& Valid) { edtAmountValidate(Valid); };
    edtParAmount->OnValidate = [this](QWidget*, bool& Valid) { edtParAmountValidate(Valid); };
    edtBalance->OnValidate = [this](QWidget*, bool& Valid) { edtBalanceValidate(Valid); };
    edtEngagedNo->OnValidate = [this](QWidget*, bool& Valid) { edtEngagedNoValidate(Valid); };
    bcstckhldr->OnValidate = [this](QObject*, bool& Valid) { bcstckhldrValidate(Valid); };
    btnConfirm = button("btnConfirm", "确认");
    // Stays off until a double click has filled the entry and passed its checks; ResetDealEntry
    // switches it off again.
    btnConfirm->setEnabled(false);
    btnReset = button("btnReset", "重置");
    btnParamSet = button("btnParamSet", "参数定制");
    connect(btnConfirm, &QPushButton::clicked, this, [this] { btnOutApplyExeClick(); });
    buttonRow->addStretch();
    frmDeal->addRow(buttons);
}

// Adds the read-only figures beside the entry. Three labels are kept in members: those of the
// sellable and the buyable amount, because RefreshAvailableAmount renames them by direction, and
// that of the total fee, because FormCreate shows it for fixed income only. The others pass a null
// LabelOut.
void TBulkTradeConfirmForm::SetupAvailability()
{
    auto* form = new QFormLayout(tsEnableInfo);
    form->setContentsMargins(6, 4, 6, 4);
    const auto field = [&](TKwEdit** Edit, const char* Name, QLabel** LabelOut, const char* LabelName, const char* Label) {
        *Edit = new TKwEdit(tsEnableInfo);
        (*Edit)->setObjectName(QLatin1String(Name));
        (*Edit)->SetReadOnly(true);
        auto* label = new QLabel(QString::fromUtf8(Label), tsEnableInfo);
        label->setObjectName(QLatin1String(LabelName));
        if (LabelOut)
            *LabelOut = label;
        form->addRow(label, *Edit);
    };
    field(&edtCostPrice, "edtCostPrice", nullptr, "lblCostPrice", "成本价:");
    field(&edtEnableAmount, "edtEnableAmount", &lblEnableAmount, "lblEnableAmount", "可卖数量:");
    field(&edtEnableBalance, "edtEnableBalance", nullptr, "lblEnableBalance", "可用金额:");
    field(&edtCurrentAmount, "edtCurrentAmount", nullptr, "lblCurrentAmount", "当前数量:");
    field(&edtCanBuyAmount, "edtCanBuyAmount", &lblCanBuyAmount, "lblCanBuyAmount", "可买数量:");
    field(&edtTotalFee, "edtTotalFee", &lblTotalFee, "lblTotalFee", "总费用:");
    field(&edtUpPrice, "edtUpPrice", nullptr, "lblUpPrice", "涨停价:");
    field(&edtDownPrice, "edtDownPrice", nullptr, "lblDownPrice", "跌停价:");
}

void TBulkTradeConfirmForm::SetRowShown(QWidget* Field, bool Shown)
{
    frmDeal->setRowVisible(Field, Shown);
}

// Fits the common widgets to the class and the system parameters, then loads the list. The columns
// are chosen before RefreshInstructions, which applies them after opening the query. The entry's
// controls start read-only here and are opened by the double click.
void TBulkTradeConfirmForm::FormCreate()
{
    const bool fixedIncome = Mode == QLatin1String("I");
    const auto column = [this](const char* Field, bool Shown) { ShowColumn(QString::fromLatin1(Field), Shown); };
    const auto editors = {edtPrice, edtAmount, edtParAmount, edtBalance, edtDealNo, edtEngagedNo, edtRivalSeat};
    // The pickers' lists and the figures' bounds.
    edtBalance->SetMax(99999999999999.0);
    for (TBaseControl* p :
         {static_cast<TBaseControl*>(bcfund), static_cast<TBaseControl*>(bcAsset), static_cast<TBaseControl*>(BcCombi),
          static_cast<TBaseControl*>(bcInvestType), static_cast<TBaseControl*>(fmEntrustDirection),
          static_cast<TBaseControl*>(bcstckhldr), static_cast<TBaseControl*>(bcHoldSeat),
          static_cast<TBaseControl*>(bctradeseat), static_cast<TBaseControl*>(bcTradeRival)}) {
        p->RefreshItems();
        p->SetReadOnly(true);
    }
    bcStockCode->SetReadOnly(true);
    // The possible directions depend on the security, the market and the combination, so the list
    // stays empty until dbgdOrderDblClick sets these and refreshes it.
    fmEntrustDirection->ClearItems();
    for (TKwEdit* e : editors) {
        e->SetDisabledColor(palette().color(QPalette::Button));
        e->SetReadOnly(true);
    }
    // The amount starts in single units. For fixed income ApplyAmountUnitShow may swap the two
    // editors further down, once the operator's setting has been read.
    edtParAmount->hide();
    bcTradeRival->SetEnabled(false);
    // In company account mode 1 the unit is not part of an entry. With its row hidden,
    // btnOutApplyExeClick no longer asks for a unit, and SendBulkTradeEntrust passes 0 for it.
    if (GetCompanyAccountMode() == 1) {
        bcAsset->SetEnabled(false);
        SetRowShown(bcAsset, false);
    }
    cdsCondition = TConditionRows{};
    // A bulk trade takes the seat and the engaged number, no deal number, counterparty or settle speed.
    if (Mode == QLatin1String("E")) {
        SetRowShown(edtDealNo->parentWidget(), false);
        SetRowShown(bcTradeRival, false);
        SetRowShown(edtRivalSeat->parentWidget(), true);
        SetRowShown(edtEngagedNo->parentWidget(), true);
        SetRowShown(pnlSettleSpeed, false);
        btnParamSet->hide();
        column("vc_engaged_no", true);
    }
    // The fixed-income entry shows no entrust-finished box and no seat; the others price to four places.
    lblTotalFee->hide();
    edtTotalFee->hide();
    if (!fixedIncome)
        edtPrice->SetNumericPrec(4);
    if (fixedIncome) {
        chkEntrustFinished->hide();
        SetRowShown(edtRivalSeat->parentWidget(), false);
        // The settle speed takes the engaged number's row, which the class does not use.
        SetRowShown(edtEngagedNo->parentWidget(), false);
        SetRowShown(pnlSettleSpeed, true);
        // The operator's saved unit for amounts, "0" for 张 and "1" for 手, with 张 as the default.
        // It has to be read before ApplyAmountUnitShow, which chooses the visible editor by it.
        GetOperatorParam(QStringLiteral("FixedIncomeConfirm"), QStringLiteral("AmountUnitShow"), QStringLiteral("0"),
                         AmountUnit);
        ApplyAmountUnitShow();
        // Kept for later, since btnOutApplyExeClick refuses an empty counterparty by the same
        // flag, except for pledges.
        CounterpartyRequired = GetSysParameterText(60558, QStringLiteral("0")) == QLatin1String("1");
        bcTradeRival->AllowEmpty = !CounterpartyRequired;
        lblTotalFee->show();
        edtTotalFee->show();
        lblPrice->setText(QStringLiteral("成交价格:"));
        lblAmount->setText(QStringLiteral("成交数量:"));
        lblBalance->setText(QStringLiteral("成交金额:"));
        edtPrice->SetNumericPrec(3);
        column("vc_engaged_no", false);
        column("VC_RIVAL_SEAT", false);
    }
    // The invest type only where the system uses it.
    if (GetSysParameterText(40301, QStringLiteral("0")) != QLatin1String("1")) {
        SetRowShown(bcInvestType, false);
        column("C_INVEST_TYPE", false);
    }
    btnParamSet->setVisible(fixedIncome);
    // Holds the class letters for which a lock has to reserve cash; it is tested with
    // contains(Mode) when one line or the whole list is locked.
    LockFreezeModes = GetSysParameterText(60405, QString());
    // The first load. It follows the column choices above because ApplyColumns reads them, and
    // LockFreezeModes because the list can be locked as soon as it is shown.
    RefreshInstructions();
    ApplyReviewSettings();
    column("C_INSTRUCTION_LEVEL", false);
}

// Moves a list line into the entry: it clears the old entry, fills Selected, opens the editors the
// class allows, looks up shareholder and security, prefills the figures and fetches availability,
// cost and fee. Lines with a status other than 1 or 4, such as modified or cancelled ones, are
// ignored. An early return leaves btnConfirm off, because ResetDealEntry has switched it off and
// it is switched on again only at the very end.
void TBulkTradeConfirmForm::dbgdOrderDblClick(int Row)
{
    // Only a listed instruction is taken, not a history one.
    if (!kwqryInstr->Active() || kwqryInstr->IsEmpty() || HistoryFlag || Row < 0 || Row >= kwqryInstr->RecordCount())
        return;
    const auto raw = [&](const char* Field) {
        TKwField* f = kwqryInstr->FindField(QLatin1String(Field));
        return f ? kwqryInstr->TextAt(Row, f->Index()).trimmed() : QString();
    };
    const auto number = [&](const char* Field) { return StrToFloatNoComma(raw(Field)); };
    if (raw("C_INSTRUCTION_STATUS") != QLatin1String("1") && raw("C_INSTRUCTION_STATUS") != QLatin1String("4"))
        return;
    if (kwqryInstr->RecNo() != Row + 1)
        kwqryInstr->SetRecNo(Row + 1);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor sets the focus and gives the cursor back on each way out, including the early
    // returns and an exception from one of the queries, which the caller in setupUi catches.
    struct TEnd {
        TBulkTradeConfirmForm* Page;
        ~TEnd()
        {
            Page->edtPrice->setFocus();
            QApplication::restoreOverrideCursor();
        }
    } end{this};
    // The entry starts afresh from the chosen instruction.
    ClearAvailabilityPanel();
    // Comes before Selected is filled, because it empties the pickers and makes the editors
    // read-only. What the chosen line and the class permit is opened again further down.
    ResetDealEntry();
    TSelectedInstr& s = Selected;
    // Starts from a fresh record, so nothing of the line chosen before, such as its bond interest
    // or its available amounts, can reach this one.
    s = TSelectedInstr{};
    s.FundId = raw("L_FUND_ID").toInt();
    s.CombiId = raw("L_BASECOMBI_ID").toInt();
    // AssetId keeps its initial value when the combination is not in the cache.
    if (const RCombi* c = cache::Combi(s.CombiId))
        s.AssetId = c->AssetId;
    s.DailyNo = raw("L_DAILY_INSTRUCTION_NO").toInt();
    s.ModifyIndex = raw("L_INDEX_DAILY_MODIFY").toInt();
    s.Date = raw("L_DATE").toInt();
    s.BeginDate = raw("L_BEGIN_DATE").toInt();
    s.EndDate = raw("L_END_DATE").toInt();
    s.BeginTime = raw("L_BEGIN_TIME").toInt();
    s.EndTime = raw("L_END_TIME").toInt();
    s.SettleSpeed = raw("L_SETTLE_SPEED").toInt();
    s.InterCode = raw("VC_INTER_CODE");
    s.Market = raw("C_MARKET_NO");
    s.Direction = raw("C_ENTRUST_DIRECTION");
    s.InvestType = GetSysParameterText(40301, QStringLiteral("0")) == QLatin1String("1") ? raw("C_INVEST_TYPE")
                                                                                         : QStringLiteral("1");
    s.EntrustStatus = raw("C_ENTRUST_EXECUTE_STATUS");
    s.DealStatus = raw("C_DEAL_EXECUTE_STATUS");
    s.InstrStatus = raw("C_INSTRUCTION_STATUS");
    s.TargetType = raw("C_TARGET_TYPE");
    s.RivalNo = raw("L_TRADE_RIVAL_NO").toInt();
    s.Interest = number("EN_INTEREST");
    s.LimitPrice = number("EN_PRICE1");
    s.Summary = raw("VC_SUMMARY");
    s.Amount = number("L_AMOUNT");
    s.Balance = number("EN_BALANCE");
    // What is entrusted and dealt: the reviews' sums where deals are reviewed, else the instruction's.
    if (GetSysParameterText(60037, QString()).contains(Mode)) {
        // One sum serves as both the entrusted and the dealt figure. The argument "2" asks for the
        // balance and "1" for the amount. The modification number is passed too, so that the sum
        // belongs to this state of the instruction.
        s.EntrustedBalance = s.DealtBalance = SumReviewRecords(s.Date, s.DailyNo, QStringLiteral("2"), s.ModifyIndex);
        s.EntrustedAmount = s.DealtAmount = SumReviewRecords(s.Date, s.DailyNo, QStringLiteral("1"), s.ModifyIndex);
    } else {
        s.EntrustedAmount = number("L_TODAY_ENTRUST_AMOUNT");
        s.EntrustedBalance = number("EN_TODAY_ENTRUST_BALANCE");
        s.DealtAmount = number("L_TODAY_DEAL_AMOUNT");
        s.DealtBalance = number("EN_TODAY_DEAL_BALANCE");
    }
    // Which figures may be typed: a pledge fixes the counterparty, price and balance.
    const bool fixedIncome = Mode == QLatin1String("I");
    const bool pledge = s.Direction == QLatin1String("T") || s.Direction == QLatin1String("U");
    // ResetDealEntry has made the price, amount, balance and deal number read-only. For a bulk
    // trade the amount and balance stay that way and are taken as prefilled, while the price, the
    // seat and the engaged number may be typed.
    edtPrice->SetReadOnly(false);
    bcTradeRival->SetReadOnly(false);
    bcTradeRival->SetEnabled(true);
    if (fixedIncome) {
        for (TKwEdit* e : {edtAmount, edtParAmount, edtBalance})
            e->SetReadOnly(false);
        // For the directions T and U the amount remains open while counterparty, price and balance
        // are closed. edtBalanceValidate respects this by not working an amount out of a read-only
        // balance.
        if (pledge) {
            bcTradeRival->SetReadOnly(true);
            bcTradeRival->SetEnabled(false);
            edtPrice->SetReadOnly(true);
            edtBalance->SetReadOnly(true);
        }
        (s.SettleSpeed != 0 ? rbT1 : rbT0)->setChecked(true);
    } else {
        edtEngagedNo->SetValueText(raw("vc_engaged_no"));
        edtRivalSeat->SetValueText(raw("VC_RIVAL_SEAT"));
        edtEngagedNo->SetReadOnly(false);
        edtRivalSeat->SetReadOnly(false);
    }
    edtDealNo->SetReadOnly(false);
    // The entry shows the instruction's account, security and price.
    s.FactPrice = instructions::GetFactPrice(s.InterCode, s.Direction, s.LimitPrice);
    bcfund->SetValue(QString::number(s.FundId));
    bcAsset->SetValue(QString::number(s.AssetId));
    BcCombi->SetValue(QString::number(s.CombiId));
    bcInvestType->SetValue(s.InvestType);
    bcStockCode->SetInterCode(s.InterCode);
    // Needs the account set a few lines above, because bcTradeRivalRefresh returns without items
    // while bcfund is empty. The value comes after the refresh, once the list it belongs to is
    // there.
    bcTradeRival->RefreshItems();
    bcTradeRival->SetValue(s.RivalNo == 0 ? QString() : QString::number(s.RivalNo));
    bcstckhldr->SetReadOnly(false);
    // The filters have to be set before RefreshItems, as the list is built from them. The
    // shareholder's own record is asked for only when this list has an entry; otherwise holder
    // stays null and the entry ends with the message below.
    bcstckhldr->CombiIds = QString::number(s.CombiId);
    bcstckhldr->MarketNos = s.Market;
    bcstckhldr->RefreshItems();
    // The account's shareholder on the market.
    const REntrustStockHolder* holder = nullptr;
    TMemStoreRef<IEntrustStockHolder> holders("Entruststockholder");
    if (!bcstckhldr->Items().isEmpty()) {
        bcstckhldr->SetItemIndex(0);
        holder = holders.get() ? holders->GetStockHolder(s.FundId, s.Market) : nullptr;
    }
    if (!holder) {
        ShowMessageBox(QStringLiteral("账户[") + cache::FundName(s.FundId) + QStringLiteral("]未设置交易股东"),
                       QStringLiteral("提示"));
        return;
    }
    // A security the picker does not accept empties the whole entry again, so that no half-filled
    // deal is left on the screen.
    if (!bcStockCode->Validate()) {
        ResetDealEntry();
        ClearAvailabilityPanel();
        return;
    }
    s.StockholderId = cache::Text(holder->StockholderId);
    s.SeatId = cache::Text(holder->SeatId);
    bcstckhldr->SetValue(s.StockholderId);
    const RStockinfo* stock = cache::Stock(s.InterCode);
    const QString stockType = stock ? cache::Text(stock->StockType).trimmed() : QString();
    const QString priceMask = fixedIncome ? QStringLiteral("###,##0.000") : QStringLiteral("###,##0.0000");
    const bool percent = stockType == QLatin1String("8") || stockType == QLatin1String("9");
    // For the stock types 8 and 9 the instruction's own price is shown, with % as the unit. Other
    // types show the price that GetFactPrice worked out, in 元.
    edtPrice->SetValueText(FormatFloatMask(percent ? s.LimitPrice : s.FactPrice, priceMask));
    txtPriceUnit->setText(percent ? QStringLiteral("%") : QStringLiteral("元"));
    const int kindClass = instructions::GetStockKindClass(s.InterCode);
    txtAmountUnit->setText(DealAmountUnit(kindClass, stock ? cache::Text(stock->AssetClass) : QString()));
    // DealAmountUnit has just written a unit beside the amount. For these two classes of a
    // fixed-income deal the label is set again to the unit the operator chose, 张 or 手.
    if (fixedIncome && (kindClass == 2 || kindClass == 3))
        ApplyAmountUnitShow();
    fmEntrustDirection->InterCode = s.InterCode;
    fmEntrustDirection->MarketNo = s.Market;
    fmEntrustDirection->CombiId = QString::number(s.CombiId);
    fmEntrustDirection->RefreshItems();
    fmEntrustDirection->SetValue(s.Direction);
    // The direction was set by code, so its check is called here directly. It leaves its result in
    // Selected.DirectionAllowed, which decides about btnConfirm at the end of this method.
    fmEntrustDirectionChange();
    // Reads the price back from the editor, so the prefilled figures rest on the price as
    // displayed, with its three or four decimals, and on the direction the picker has accepted.
    const double prefillPrice = instructions::GetFactPrice(s.InterCode, fmEntrustDirection->GetValue().trimmed(),
                                                           edtPrice->GetAsFloat());
    // Works from the control type, the instruction's figures and what is already entrusted and
    // dealt. An empty text in the result means there is nothing to propose, and that editor is
    // then left alone.
    const TDealPrefill prefill = PrefillDeal(Mode, s.TargetType, s.Amount, s.Balance, s.EntrustedAmount, s.EntrustedBalance,
                                             s.DealtAmount, s.DealtBalance, prefillPrice);
    if (!prefill.Amount.isEmpty())
        edtAmount->SetValueText(prefill.Amount);
    if (!prefill.ParAmount.isEmpty())
        edtParAmount->SetValueText(prefill.ParAmount);
    if (!prefill.Balance.isEmpty())
        edtBalance->SetValueText(prefill.Balance);
    // Setting an editor's text here does not go through edtAmountValidate, so the amount is copied
    // by hand. The fee below and the checks on confirming use this value. An empty amount counts
    // as 0.
    s.EnteredAmount = StrToFloatNoComma(edtAmount->text());
    RefreshAvailability();
    QVariant cost;
    // Fetches the cost price of this security within the combination and invest type, for display.
    // The outer join keeps a holding that has no row in tspecstock. A value that is null converts
    // to 0 and shows as 0.0000.
    SelectSqlValue(QStringLiteral(" select ") +
                       instructions::BuildCostPriceSql(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("1")) +
                       QStringLiteral(" en_invest_price  from tunitstock a, tspecstock b  where a.l_unit_id = "
                                      "b.l_unit_id(+)    and a.l_basecombi_id = :combi   and a.vc_inter_code = :code   and "
                                      "a.c_invest_type = :invest"),
                   0, cost,
                   {{QStringLiteral("combi"), s.CombiId},
                    {QStringLiteral("code"), s.InterCode},
                    {QStringLiteral("invest"), s.InvestType}});
    edtCostPrice->SetValueText(FormatFloatMask(cost.toDouble(), u"#,##0.0000"));
    if (stock) {
        // A security without price limits (bonds) keeps 0 there: no limit to show.
        const auto limit = [](double Price) { return Price > 0 ? FormatFloatMask(Price, u"#,##0.000") : QString(); };
        edtUpPrice->SetValueText(limit(stock->UpLimitPrice));
        edtDownPrice->SetValueText(limit(stock->DownLimitPrice));
    }
    CalcTotalFee(s.FactPrice, s.EnteredAmount);
    btnConfirm->setEnabled(false);
    // A bulk trade can be confirmed until it is fully entrusted, a fixed-income one until it is
    // fully dealt; "3" is the finished state in both columns. The direction must have passed its
    // check, and the operator needs the right on the combination, tested next.
    btnConfirm->setEnabled(!HistoryFlag && s.DirectionAllowed &&
                           (fixedIncome ? s.DealStatus != QLatin1String("3") : s.EntrustStatus != QLatin1String("3")));
    if (!instructions::HasCombiAssetRight(s.CombiId, false))
        btnConfirm->setEnabled(false);
}

// Checks the operator's rights for the chosen direction and notes the result in Selected; the
// button itself is left to the caller. An empty direction leaves the flag at true, with nothing to
// check.
void TBulkTradeConfirmForm::fmEntrustDirectionChange()
{
    Selected.DirectionAllowed = true;
    const QString direction = fmEntrustDirection->GetValue().trimmed();
    if (direction.isEmpty())
        return;
    QString message;
    if (!CheckEntrustRights(Selected.CombiId, Selected.InterCode, direction, QString(), message, Mode,
                            Selected.InvestType)) {
        ShowMessageBox(message, QStringLiteral("提示"));
        Selected.DirectionAllowed = false;
    }
}

// The balance comes first: RefreshAvailableAmount works out the buyable amount from BalanceKind,
// T0Balance and TnBalance, which the first call sets.
void TBulkTradeConfirmForm::RefreshAvailability()
{
    RefreshAvailableBalance(Selected.DailyNo);
    RefreshAvailableAmount(Selected.DailyNo);
}

// Fetches the available cash for the instruction and keeps both figures, T0 and Tn, in Selected.
// BalanceKind tells which one counts, so later code has to choose by it. Without a reply the
// method returns before writing the two balances or the editor.
void TBulkTradeConfirmForm::RefreshAvailableBalance(int DailyNo)
{
    const QString speed = QString::number(Selected.SettleSpeed);
    const auto config = FindBusinessDealConfig(Selected.InterCode, fmEntrustDirection->GetValue().trimmed(), speed);
    // The kind comes from the configuration for this security, direction and settle speed, or from
    // an empty flag when there is none. The false tells this apart from
    // GetConfirmAvailableBalance, which asks the same function with true.
    Selected.BalanceKind = BalanceKindOf(config ? config->Flag1 : QString(), Selected.Market, false);
    QIN_BALANCE_NEW in;
    in.l_fund_id = Selected.FundId;
    in.l_asset_id = Selected.AssetId;
    in.c_market_no = Selected.Market;
    in.l_instruction_no = 0;
    in.l_daily_instruction_no = DailyNo;
    const RStockinfo* stock = cache::Stock(Selected.InterCode);
    // The fund keeps no currency of its own in the cache: the security's, else yuan.
    in.vc_currency_no = stock && !cache::Text(stock->Currency).trimmed().isEmpty() ? cache::Text(stock->Currency).trimmed()
                                                                                   : QStringLiteral("CNY");
    std::unique_ptr<QOUT_BALANCE_NEW> out;
    if (!GetEntrustEnableBalance(in, out, QStringLiteral("0"), QString(), QStringLiteral("1"), QStringLiteral("0"),
                                 QStringLiteral("1")) ||
        !out)
        return;
    Selected.T0Balance = out->en_t0_balance;
    Selected.TnBalance = out->en_tn_balance;
    // Kind "0" shows the T0 balance and every other kind the Tn balance. The purchase check in
    // btnOutApplyExeClick picks by the same rule, so the figure shown is the one first compared.
    edtEnableBalance->SetValueText(
        FormatFloatMask(Selected.BalanceKind != QLatin1String("0") ? out->en_tn_balance : out->en_t0_balance, u"#,##0.00"));
}

namespace {

// The available amount of a reply by the configuration's amount code.
double AmountOfKind(const QOUT_AMOUNT_NEW& Out, const QString& Kind)
{
    // Here "1" means the Tn amount and anything else, also an empty kind, the T0 amount. The
    // balance is chosen the other way round, with "0" as the special value, so the two tests
    // cannot be swapped.
    return Kind == QLatin1String("1") ? Out.l_tn_amount : Out.l_t0_amount;
}

}  // namespace

// Asks for the available position and fills the left panel from it. Depending on the direction the
// figure appears as sellable, pledgeable or returnable. The T0 and Tn amounts go into Selected for
// the position check on confirming, together with the bond interest that decides how the required
// cash is worked out.
void TBulkTradeConfirmForm::RefreshAvailableAmount(int DailyNo)
{
    const QString direction = fmEntrustDirection->GetValue().trimmed();
    const auto config = FindBusinessDealConfig(Selected.InterCode, direction, QString::number(Selected.SettleSpeed));
    // Empty when no configuration is found, which AmountOfKind reads as T0. The value "N" makes
    // btnOutApplyExeClick leave out the position check.
    Selected.AmountKind = config ? config->Flag2.trimmed() : QString();
    QIN_AMOUNT_NEW in;
    in.c_entrust_direction = direction;
    in.l_daily_instruction_no = DailyNo;
    in.l_basecombi_id = Selected.CombiId;
    in.vc_inter_code = Selected.InterCode;
    in.c_invest_type = Selected.InvestType;
    in.vc_stockholder_id = Selected.StockholderId;
    in.vc_seat_no = Selected.SeatId;
    std::unique_ptr<QOUT_AMOUNT_NEW> out;
    GetEntrustEnableAmount(in, out, Mode, -1, -1);
    if (!out)
        return;
    Selected.T0Amount = out->l_t0_amount;
    Selected.TnAmount = out->l_tn_amount;
    const double available = AmountOfKind(*out, Selected.AmountKind);
    edtCurrentAmount->SetValueText(FormatFloatMask(out->l_hold_amount, u"#,##0"));
    const double buyBalance = Selected.BalanceKind == QLatin1String("0") ? Selected.T0Balance : Selected.TnBalance;
    const int kindClass = instructions::GetStockKindClass(Selected.InterCode);
    // Reset on each call, so the interest of a bond does not stay behind for a security of another
    // class.
    Selected.BondInterest = 0;
    if (kindClass == 2) {
        QVariant interest;
        // The decode returns the interest only where c_net_price is 1, that is where the quoted
        // price leaves it out, and nvl turns a missing figure into 0. A result other than 0 also
        // makes btnOutApplyExeClick compare the cash with the full price.
        SelectSqlValue(QStringLiteral(" select nvl(decode(c_net_price,1,en_bond_interest,0),0) en_bond_interest from "
                                      "tbondproperty where  vc_inter_code = :code "),
                       0, interest, {{QStringLiteral("code"), Selected.InterCode}});
        Selected.BondInterest = interest.toDouble();
    }
    // For direction U the reply is the amount that can be returned, shown in the buyable field.
    // The pledgeable amount belongs to the opposite direction and takes a request of its own. The
    // 0 written first is what stays on the screen if that request brings no reply.
    if (direction == QLatin1String("U")) {
        lblCanBuyAmount->setText(QStringLiteral("可转回数量:"));
        edtCanBuyAmount->SetValueText(FormatFloatMask(available, u"#,##0"));
        lblEnableAmount->setText(QStringLiteral("可质押数量:"));
        edtEnableAmount->SetValueText(QStringLiteral("0"));
        ShowCounterDirectionAmount(QStringLiteral("T"));
    } else if (direction == QLatin1String("T")) {
        // The mirror of the case above: the reply for T is the pledgeable amount, and the
        // returnable one is asked for with U.
        lblEnableAmount->setText(QStringLiteral("可质押数量:"));
        edtEnableAmount->SetValueText(FormatFloatMask(available, u"#,##0"));
        lblCanBuyAmount->setText(QStringLiteral("可转回数量:"));
        edtCanBuyAmount->SetValueText(QStringLiteral("0"));
        ShowCounterDirectionAmount(QStringLiteral("U"));
    } else {
        lblEnableAmount->setText(QStringLiteral("可卖数量:"));
        edtEnableAmount->SetValueText(FormatFloatMask(available, u"#,##0"));
        lblCanBuyAmount->setText(QStringLiteral("可买数量:"));
        const RStockinfo* stock = cache::Stock(Selected.InterCode);
        const QString code = stock ? cache::Text(stock->ReportCode) : QString();
        // For ordinary directions the second figure is worked out here rather than requested: from
        // the cash of the chosen kind, the current quote, the price in the editor, the trade unit
        // and the bond interest. It therefore changes with the price, and edtPriceValidate calls
        // for a refresh.
        const double quote = FetchQuotePrice(Selected.Market, code);
        const double unit = instructions::GetTradeUnit(Selected.InterCode, direction);
        edtCanBuyAmount->SetValueText(FormatFloatMask(
            ComputeCanBuyAmount(buyBalance, quote, edtPrice->GetAsFloat(), unit, Selected.BondInterest, kindClass),
            u"#,##0"));
    }
}

// Fetches the amount for the other half of the pledge pair, for display. It writes to one editor
// and leaves Selected alone, so T0Amount and TnAmount still belong to the instruction's own
// direction. RefreshAvailableAmount has to write its 0 before this call, or it would cover the
// result.
void TBulkTradeConfirmForm::ShowCounterDirectionAmount(const QString& Direction)
{
    const auto config = FindBusinessDealConfig(Selected.InterCode, Direction, QStringLiteral("1"));
    QIN_AMOUNT_NEW in;
    in.c_entrust_direction = Direction;
    in.l_instruction_no = 0;
    in.l_daily_instruction_no = Selected.DailyNo;
    in.l_basecombi_id = Selected.CombiId;
    in.vc_inter_code = Selected.InterCode;
    in.vc_stockholder_id = Selected.StockholderId;
    in.vc_seat_no = Selected.SeatId;
    in.c_invest_type = bcInvestType->GetValue().trimmed();
    std::unique_ptr<QOUT_AMOUNT_NEW> out;
    GetEntrustEnableAmount(in, out, Mode, -1, -1);
    if (!out)
        return;
    const QString text = FormatFloatMask(AmountOfKind(*out, config ? config->Flag2.trimmed() : QString()), u"#,##0");
    (Direction == QLatin1String("T") ? edtEnableAmount : edtCanBuyAmount)->SetValueText(text);
}

// Shows the fee that QueryTotalFee returns for this price and amount. Price and amount come from
// the caller, but account, seat, shareholder and security come from Selected, so a line has to be
// chosen first. The result is displayed and not stored.
void TBulkTradeConfirmForm::CalcTotalFee(double Price, double Amount)
{
    const RStockinfo* stock = cache::Stock(Selected.InterCode);
    const double fee = QueryTotalFee(Selected.FundId, Selected.Market, Selected.SeatId, Selected.StockholderId,
                                     stock ? cache::Text(stock->StockType).trimmed() : QString(), Selected.InterCode, Amount,
                                     Price, QStringLiteral("1"), fmEntrustDirection->GetValue().trimmed());
    edtTotalFee->SetValueText(FormatFloatMask(fee, u"#,##0.00"));
}

// Checks in order: end of validity, present status, pledge ratio, cash, position, invest type,
// counterparty, deal number and the instruction's total. After that parameter 60037 decides the
// way on. A class under review gets a review record; without review a bulk trade is sent and a
// fixed-income deal is recorded after the hours and the risk trial. A failed check ends the method
// and keeps the entry for correction.
void TBulkTradeConfirmForm::btnOutApplyExeClick()
{
    // A listed instruction and an account are required.
    if (!kwqryInstr->Active() || kwqryInstr->IsEmpty() || bcfund->GetValue().trimmed().isEmpty())
        return;
    TSelectedInstr& s = Selected;
    const bool fixedIncome = Mode == QLatin1String("I");
    const auto box = [](const QString& Text) { ShowMessageBox(Text, QStringLiteral("提示")); };
    // One of the two amount editors is hidden, depending on the unit. Trying both and skipping the
    // hidden one puts the focus on the editor the operator sees.
    const auto focusAmount = [this] {
        for (TKwEdit* e : {edtAmount, edtParAmount})
            if (!e->isHidden() && e->isEnabled())
                e->setFocus();
    };
    // An instruction past its end is refused.
    const QString now = GetDatabaseTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    const QString end = QString::number(s.EndDate) + QString::number(s.EndTime).rightJustified(6, QLatin1Char('0'));
    if (now > end) {
        box(QStringLiteral("指令已超过有效日期。"));
        return;
    }
    // The instruction as it now stands: open and not fully executed.
    TKWQuery fresh;
    fresh.SetSyncReq(true);
    // The list may be older than the instruction's present state, so the status is read again from
    // the database, by number and modification. The class decides whether the deal or the entrust
    // status counts. If no row is found, both texts are empty and the test below refuses the deal.
    SetBoundSql(fresh,
                QStringLiteral(" select c_instruction_status,") +
                    (fixedIncome ? QStringLiteral("c_deal_execute_status") : QStringLiteral("c_entrust_execute_status")) +
                    QStringLiteral(" ,c_lock_flag   from tinstruction   where l_daily_instruction_no = :no    and "
                                   "l_index_daily_modify = :modify"),
                {{QStringLiteral("no"), s.DailyNo}, {QStringLiteral("modify"), s.ModifyIndex}});
    fresh.Open();
    const auto freshText = [&](int Column) {
        return fresh.IsEmpty() ? QString() : fresh.Fields(Column).AsString().trimmed();
    };
    // The lock flag (third column) would skip the capital check of a lock that reserved the cash
    // in a lock-freeze mode; no freeze service exists, so such a lock reserves nothing (and is
    // refused) and the cash is checked whatever the flag.
    const QString status = freshText(0), execute = freshText(1);
    // Accepts the same states that InstructionSql lists without a ticked box: execute status 1 or
    // 2 together with instruction status 1 or 4.
    if ((execute != QLatin1String("1") && execute != QLatin1String("2")) ||
        (status != QLatin1String("1") && status != QLatin1String("4"))) {
        box(QStringLiteral("该条指令状态不对,不能确认"));
        return;
    }
    // An account, and a unit where it is shown.
    if (bcfund->GetValue().trimmed().isEmpty() || (!bcAsset->isHidden() && bcAsset->GetValue().trimmed().isEmpty()))
        return;
    // The availability the direction's cash and stock sides need.
    const QString direction = fmEntrustDirection->GetValue().trimmed();
    const REntrustDirection* record = cache::Direction(s.Market, direction);
    const QString stockSide = record ? cache::Text(record->StockDirection).trimmed() : QString();
    const QString cashSide = record ? cache::Text(record->FundDirection).trimmed() : QString();
    const bool interest = s.BondInterest != 0;
    const QString label = interest ? QStringLiteral("指令全价金额") : QStringLiteral("指令金额");
    // When the quoted price leaves the interest out, the cash needed is price plus interest, times
    // the amount. With a price of 100, interest of 2 and 50 units that is 5,100, while the balance
    // field would give 5,000. The label in the messages changes along with it.
    const double required = interest ? (edtPrice->GetAsFloat() + s.BondInterest) * StrToFloatNoComma(edtAmount->text())
                                     : StrToFloatNoComma(edtBalance->text());
    const double amount = StrToFloatNoComma(edtAmount->text());
    // Within this block a refusal is thrown as a KwError: the catch at its end shows the text and
    // leaves the method. Where the operator answers no to a question, the code returns directly,
    // without a further message.
    try {
        // A pledge needs its ratio kept.
        if (direction == QLatin1String("T")) {
            TMemStoreRef<IHgRatio> ratios("HgRatio");
            if (!ratios.get() || ratios->GetParameter(s.InterCode, QStringLiteral("4")) <= 0)
                throw KwError(QStringLiteral("证券内码为") + s.InterCode +
                              QStringLiteral("的债券质押比例未维护或设置为0！"));
        }
        // Cash for a purchase, with the cash before the cut-off where the system allows it.
        if (cashSide == QLatin1String("2") && FloatGreater(required, 0)) {
            // The balance shown since the double click may have changed, so it is fetched again
            // before the comparison. This also sets BalanceKind, which the next line reads.
            RefreshAvailableBalance(s.DailyNo);
            double available = s.BalanceKind == QLatin1String("0") ? s.T0Balance : s.TnBalance;
            bool enough = !FloatGreater(required, available);
            // The second look is taken only when the first balance is too small, parameter 60030
            // is "1" and the server's time lies before the one in 60031. Both times are plain
            // numbers, so 133000 is before the default 140000 while 140000 itself is not.
            if (!enough && GetSysParameterText(60030, QStringLiteral("0")) == QLatin1String("1") &&
                GetServerTime() < GetSysParameterText(60031, QStringLiteral("140000")).toInt()) {
                available = GetConfirmAvailableBalance();
                enough = !FloatGreater(required, available);
            }
            if (!enough) {
                const QString tail = QStringLiteral("\r\n\r\n") + QStringLiteral("可用金额：") +
                                     FormatFloatMask(available, u"#,##0.00") + QStringLiteral("元  ") + label +
                                     QStringLiteral("：") + FormatFloatMask(required, u"#,##0.00") + QStringLiteral("元");
                // Whether a shortage stops the deal or merely asks is a setting for the
                // combination, market and class. The second argument separates cash, "1" here,
                // from the position, "2" further down. If it does not block, the operator may go
                // on after a yes.
                if (instructions::IsShortfallBlocking(QStringLiteral("3"), QStringLiteral("1"), s.CombiId, 0, s.Market,
                                                      Mode))
                    throw KwError(QStringLiteral("可用金额小于") + label + QStringLiteral("！") + tail);
                if (!ShowYesNoBox(1, QStringLiteral("可用金额小于") + label + QStringLiteral("，是否继续当前操作？") + tail,
                                  QStringLiteral("提示"))) {
                    focusAmount();
                    return;
                }
            }
        }
        // The position for a sale or a pledge back.
        if ((stockSide == QLatin1String("2") || direction == QLatin1String("U")) && s.AmountKind != QLatin1String("N") &&
            amount > 0) {
            // Brings T0Amount and TnAmount up to date before they are compared, for the same
            // reason as with the cash above.
            RefreshAvailableAmount(s.DailyNo);
            const bool shortage = (s.AmountKind == QLatin1String("1") && FloatGreater(amount, s.TnAmount)) ||
                                  FloatGreater(amount, s.T0Amount);
            if (shortage) {
                const QString what = direction == QLatin1String("U")   ? QStringLiteral("可转回数量")
                                     : direction == QLatin1String("T") ? QStringLiteral("可质押数量")
                                                                       : QStringLiteral("可卖数量");
                if (instructions::IsShortfallBlocking(QStringLiteral("3"), QStringLiteral("2"), s.CombiId, 0, s.Market,
                                                      Mode)) {
                    // The focus is set before the throw, since the catch below shows the message
                    // and returns without knowing which field was at fault.
                    focusAmount();
                    throw KwError(QStringLiteral("当前指令数量大于") + what + QStringLiteral("！"));
                }
                if (!ShowYesNoBox(1, QStringLiteral("当前指令数量大于") + what + QStringLiteral("，是否要继续当前操作？"),
                                  QStringLiteral("提示"))) {
                    focusAmount();
                    return;
                }
            }
        }
        // Selling a security of that invest type only where the system allows, and asked.
        if (stockSide == QLatin1String("2") && s.AmountKind != QLatin1String("N") &&
            GetSysParameterText(40301, QStringLiteral("0")) == QLatin1String("1") &&
            bcInvestType->GetValue().section(QLatin1Char('|'), 0, 0).trimmed() == QLatin1String("2") &&
            direction != QLatin1String("T")) {
            const QString type = cache::DictionaryText(40351, QStringLiteral("2"));
            if (GetSysParameterText(20801, QStringLiteral("0")) != QLatin1String("1"))
                throw KwError(QStringLiteral("投资类型为") + type + QStringLiteral("，禁止卖出！"));
            if (!ShowYesNoBox(1, QStringLiteral("投资类型") + type + QStringLiteral("，是否继续？"), QStringLiteral("提示")))
                return;
        }
    } catch (const std::exception& e) {
        box(QString::fromUtf8(e.what()));
        return;
    }
    // A fixed-income deal other than a pledge needs its counterparty where required.
    const bool pledge = direction == QLatin1String("T") || direction == QLatin1String("U");
    if (fixedIncome && !pledge && CounterpartyRequired && bcTradeRival->GetValue().trimmed().isEmpty()) {
        box(QStringLiteral("交易对手不能为空！"));
        bcTradeRival->SetFocus();
        return;
    }
    // A fixed-income deal needs an unused deal number.
    if (fixedIncome) {
        const QString dealNo = edtDealNo->text().trimmed();
        // An empty number gets its message here. For a number that is refused by CheckDealNoUnused
        // this method adds no text of its own; in both cases the focus goes back to the field.
        if (dealNo.isEmpty() || !CheckDealNoUnused(dealNo)) {
            if (dealNo.isEmpty())
                box(QStringLiteral("成交编号不能为空！"));
            edtDealNo->setFocus();
            return;
        }
    }
    // With what is dealt, no more than the instruction.
    if (s.TargetType == QLatin1String("1") && FloatGreater(s.DealtAmount + s.EnteredAmount, s.Amount)) {
        box(QStringLiteral("与已成交数量之和不能大于指令数量！"));
        return;
    }
    // Control type 2 does the same with money: the entered amount times FactPrice plus the balance
    // already dealt must not exceed the instruction's balance. Other control types have no such
    // limit here.
    if (s.TargetType == QLatin1String("2") && FloatGreater(s.EnteredAmount * s.FactPrice + s.DealtBalance, s.Balance)) {
        box(QStringLiteral("与已成交金额之和不能大于指令金额！"));
        return;
    }
    // Without review the deal is sent at once; a fixed-income one within the instruction's hours and after the risk trial.
    if (!GetSysParameterText(60037, QString()).contains(Mode)) {
        // Parameter 60037 lists the class letters whose deals are reviewed. ApplyReviewSettings
        // uses the same list for the review tab and dbgdOrderDblClick for the source of the dealt
        // figures, so the three places have to agree.
        if (!fixedIncome) {
            SendBulkTradeEntrust();
            return;
        }
        // Compares the server's time with the instruction's begin and end as plain numbers; both
        // limits still count as within the hours.
        const int time = GetServerTime();
        if (time < s.BeginTime || time > s.EndTime) {
            box(QStringLiteral("时间不符合指令的时间范围！"));
            return;
        }
        if (RunRiskTrial())
            RecordFixedIncomeDeal();
        return;
    }
    // From here on the class is under review: the entry is stored as a record for another step to
    // pass or refuse, and no entrust is sent and no deal recorded by this method.
    TReviewRecord r;
    r.Date = s.Date;
    r.DailyNo = s.DailyNo;
    r.ModifyIndex = s.ModifyIndex;
    r.Mode = Mode;
    r.FundId = s.FundId;
    // The record's readers take it for a combination: the combination, not the unit.
    r.CombiId = s.CombiId;
    r.InvestType = bcInvestType->GetValue().trimmed().isEmpty() ? s.InvestType : bcInvestType->GetValue().trimmed();
    r.InterCode = s.InterCode;
    r.Direction = direction;
    r.Market = s.Market;
    r.Balance = StrToFloatNoComma(edtBalance->text());
    r.Amount = s.EnteredAmount;
    r.Price = edtPrice->GetAsFloat();
    r.StockholderId = s.StockholderId;
    r.SeatId = s.SeatId;
    r.RivalId = bcTradeRival->GetValue().section(QLatin1Char('|'), 0, 0).trimmed().toInt();
    r.DealNo = edtDealNo->text().trimmed();
    r.RivalSeat = edtRivalSeat->text().trimmed();
    r.EngagedNo = edtEngagedNo->text().trimmed();
    r.ReportSeat = s.SeatId;
    r.SettleSpeed = s.SettleSpeed;
    // If the record is not written the entry stays as it is, so that it can be confirmed again
    // without typing.
    if (!WriteReviewRecord(r))
        return;
    box(QStringLiteral("确认成功（未复核）！"));
    ResetDealEntry();
    ClearAvailabilityPanel();
    // Reads the records of the list's current line, so the new one appears on the review tab
    // without a refresh of the list.
    QueryReviewRecords();
}

// Fills one risk request from Selected and the entry and returns true when CallRiskTrial answers
// 0. It is called for a fixed-income deal without review, right before the deal is recorded, so a
// false here means that nothing has been written.
bool TBulkTradeConfirmForm::RunRiskTrial()
{
    IN_RISK risk;
    risk.c_preinstruction_flag = QStringLiteral("0");
    risk.c_risk_type = QStringLiteral("1");
    risk.l_fund_id = bcfund->GetValue().trimmed().toInt();
    risk.l_asset_id = bcAsset->GetValue().trimmed().toInt();
    risk.l_basecombi_id = BcCombi->GetValue().trimmed().toInt();
    risk.l_daily_instruction_no = Selected.DailyNo;
    risk.l_index_daily_modify = Selected.ModifyIndex;
    risk.vc_inter_code = Selected.InterCode;
    risk.c_entrust_direction = fmEntrustDirection->GetValue().trimmed();
    risk.vc_stockholder_id = Selected.StockholderId;
    risk.l_entrust_serial_no = 0;
    QString op, company;
    GetOperatorNo(op);
    GetCompanyNo(company);
    risk.l_operator_no = op.trimmed().toInt();
    risk.l_company_no = company.trimmed().toInt();
    risk.l_iswrite = 0;
    risk.c_businflag = QStringLiteral("0");
    risk.l_temp_no = 0;
    risk.l_begin_date = Selected.BeginDate;
    risk.l_end_date = Selected.EndDate;
    risk.c_invest_type = bcInvestType->GetValue().trimmed();
    risk.l_rival_id = bcTradeRival->GetValue().section(QLatin1Char('|'), 0, 0).trimmed().toInt();
    risk.en_interest = Selected.Interest;
    // Takes the amount from edtAmount even while 手 are shown, since edtParAmountValidate keeps
    // that hidden editor filled with ten times the figure.
    risk.l_amount = StrToFloatNoComma(edtAmount->text());
    risk.en_price = edtPrice->GetAsFloat();
    risk.en_balance = StrToFloatNoComma(edtBalance->text());
    risk.l_currency_date = risk.l_backcurrency_date = GetSystemDate();
    risk.l_daily_maxamount = 0;
    QString target;
    instructions::GetStockTargetType(target, QStringLiteral("1"), QStringLiteral("1"), Selected.TargetType);
    risk.c_stock_target_type = target;
    risk.c_busin_class = Mode;
    return CallRiskTrial(&risk, 1, 0) == 0;
}

// Sends the entry as a single entrust under a new batch number. The list is reloaded and the entry
// cleared only after SendEntrusts has returned 0; any other result keeps the figures on the
// screen.
void TBulkTradeConfirmForm::SendBulkTradeEntrust()
{
    QVariant batch;
    // The sequence gives out a number per call whether or not the entrust succeeds, so gaps
    // between batch numbers are normal.
    SelectSqlValue(QStringLiteral(" select seqbatchno.Nextval from dual "), 0, batch);
    TIN_SINGLE_ENTRUST e;
    QString op, mac, ip;
    GetOperatorNo(op);
    e.l_operator_no = op.trimmed().toInt();
    e.l_fund_id = bcfund->GetValue().trimmed().toInt();
    // In company account mode 1 there is no unit row in the entry, and 0 is passed for the unit.
    e.l_asset_id = GetCompanyAccountMode() == 1 ? 0 : bcAsset->GetValue().trimmed().toInt();
    e.l_basecombi_id = BcCombi->GetValue().trimmed().toInt();
    e.c_market_no = Selected.Market;
    e.vc_report_code = bcStockCode->GetStockCode();
    e.vc_report_seat = Selected.SeatId;
    e.vc_stockholder_id = Selected.StockholderId;
    e.c_entrust_direction = fmEntrustDirection->GetValue().trimmed();
    e.l_entrust_amount = edtAmount->GetAsInteger();
    e.en_entrust_price = edtPrice->GetAsFloat();
    e.l_batch_serial_no = batch.toInt();
    // Any price above 0 is a limit price, also one that rounds to 0; only 0 asks for the market's.
    e.c_price_type = edtPrice->GetAsFloat() > 0 ? QStringLiteral("0") : QStringLiteral("1");
    e.c_invest_type = Selected.InvestType;
    e.judgerisk = 1;
    e.c_append_entrust = QStringLiteral("1");
    e.en_balance = StrToFloatNoComma(edtBalance->text());
    e.c_busin_class = Mode;
    e.l_daily_instruction_no = Selected.DailyNo;
    e.l_index_daily_modify = Selected.ModifyIndex;
    e.c_launch_flag = QStringLiteral("H");
    e.vc_rival_seat = edtRivalSeat->text().trimmed();
    e.vc_engaged_no = edtEngagedNo->text().trimmed();
    GetMac(mac);
    GetIP(ip);
    e.vc_mac = mac;
    e.vc_ip_address = ip;
    if (SendEntrusts({&e}, true, true, {}, {}, true, !bcfund->isHidden(), !bcAsset->isHidden()) != 0)
        return;
    RefreshInstructions();
    ResetDealEntry();
    ClearAvailabilityPanel();
}

// Records the deal through the svc_realdeal service and then starts the cash transfer for it. The
// order is fixed: the transfer needs the deal's serial number, which is looked up by the deal
// number just recorded. Once the service has succeeded the deal stands, and a problem with the
// transfer is only added to the success message.
void TBulkTradeConfirmForm::RecordFixedIncomeDeal()
{
    bank::TIN_REALDEAL d;
    d.l_daily_instruction_no = Selected.DailyNo;
    d.l_index_daily_modify = Selected.ModifyIndex;
    d.l_basecombi_id = BcCombi->GetValue().trimmed().toInt();
    d.l_fund_id = bcfund->GetValue().trimmed().toInt();
    d.vc_inter_code = Selected.InterCode;
    const QString direction = fmEntrustDirection->GetValue().trimmed();
    d.c_entrust_direction = direction;
    d.vc_deal_no = edtDealNo->text().trimmed();
    QString op;
    GetOperatorNo(op);
    d.l_operator_no = op.trimmed().toInt();
    d.c_busin_class = QStringLiteral("I");
    d.c_invest_type = bcInvestType->GetValue().trimmed().isEmpty() ? Selected.InvestType
                                                                   : bcInvestType->GetValue().trimmed();
    d.en_balance = StrToFloatNoComma(edtBalance->text());
    d.l_settle_speed = Selected.SettleSpeed;
    d.c_first_settle_type = QStringLiteral(" ");
    const QString rival = bcTradeRival->GetValue().section(QLatin1Char('|'), 0, 0).trimmed();
    // Without a chosen counterparty this is 0, the number that the list shows as blank.
    d.l_trade_rival_no = !rival.isEmpty() || CounterpartyRequired ? rival.toInt() : 0;
    d.c_market_no = Selected.Market;
    d.vc_report_seat = Selected.SeatId;
    d.vc_stockholder_id = Selected.StockholderId;
    d.vc_report_code = bcStockCode->GetStockCode();
    d.l_report_id = 0;
    // The cache keeps no report direction of its own: the direction is reported as it is.
    d.vc_report_direction = direction;
    // The deal service takes the amount in 手 while the entry keeps it in 张, so 1,250 entered is
    // reported as 125.
    d.l_business_amount = Selected.EnteredAmount / 10;
    d.en_business_price = Selected.FactPrice;
    d.l_business_time = GetServerTime();
    d.ProductType = 0;
    QString fail;
    if (CallDealService(d, QStringLiteral("svc_realdeal"), fail) != 0) {
        ShowMessageBox(QStringLiteral("委托成交失败!"), QStringLiteral("提示"));
        return;
    }
    QString serial;
    // Returns the number through serial, which the transfer below uses to find the deal.
    GetRealDealSerialNo(QString::number(d.l_basecombi_id), Selected.StockholderId, Selected.InterCode, direction,
                        QStringLiteral("I"), d.vc_deal_no, serial);
    QString message;
    if (GenerateDealCashTransfer(QString::number(GetBusinessDate()), serial, QStringLiteral("I"), message))
        ShowMessageBox(QStringLiteral("委托成交成功!"), QStringLiteral("提示"));
    else
        ShowMessageBox(QStringLiteral("委托成交成功;") + message, QStringLiteral("提示"));
    ResetDealEntry();
    ClearAvailabilityPanel();
    RefreshInstructions();
}

// The second look at the cash, for a purchase before the cut-off time. It differs from
// RefreshAvailableBalance in the flag given to BalanceKindOf, in the "1" passed to the service and
// in not naming an instruction. The result goes to the caller alone and leaves the balances in
// Selected unchanged. Without a reply it is 0, which the caller finds too small.
double TBulkTradeConfirmForm::GetConfirmAvailableBalance()
{
    const auto config = FindBusinessDealConfig(Selected.InterCode, fmEntrustDirection->GetValue().trimmed(),
                                               QString::number(Selected.SettleSpeed));
    const QString kind = BalanceKindOf(config ? config->Flag1 : QString(), Selected.Market, true);
    QIN_BALANCE_NEW in;
    in.l_fund_id = bcfund->GetValue().trimmed().toInt();
    in.l_asset_id = bcAsset->GetValue().trimmed().toInt();
    in.c_market_no = Selected.Market;
    in.vc_currency_no = QStringLiteral("CNY");
    std::unique_ptr<QOUT_BALANCE_NEW> out;
    GetEntrustEnableBalance(in, out, QStringLiteral("1"), QString(), QStringLiteral("1"), QStringLiteral("0"),
                            QStringLiteral("1"));
    if (!out)
        return 0;
    return kind == QLatin1String("0") ? out->en_t0_balance : out->en_tn_balance;
}

// Accepts the typed price and derives Selected.FactPrice from it, the figure that the amount,
// balance and fee are worked out with. It returns at once for a read-only price, as with a pledge,
// whose price was fixed by the instruction.
void TBulkTradeConfirmForm::edtPriceValidate(bool& Valid)
{
    if (edtPrice->isReadOnly())
        return;
    const bool fixedIncome = Mode == QLatin1String("I");
    edtPrice->DisplayFormat = fixedIncome ? QStringLiteral("###,##0.000") : QStringLiteral("###,##0.0000");
    const QString direction = fmEntrustDirection->GetValue().trimmed();
    const double price = edtPrice->GetAsFloat();
    // A price of 0 or below is refused except for the directions T and U.
    if (direction != QLatin1String("T") && direction != QLatin1String("U") && price <= 0) {
        ShowMessageBox(QStringLiteral("价格必须大于0！"), QStringLiteral("提示"));
        Valid = false;
        return;
    }
    const QString side = GetTradeSide(Selected.Market, direction);
    // Worse than the limit means above it for a purchase and below it for a sale. With a limit of
    // 10.00, buying at 10.05 asks the operator and selling at 10.05 does not. A limit of 0 means
    // the instruction has none, and the question is left out.
    const bool outside = (side == QLatin1String("B") && FloatGreater(price, Selected.LimitPrice)) ||
                         (side == QLatin1String("S") && FloatGreater(Selected.LimitPrice, price));
    if (Selected.LimitPrice != 0 && outside &&
        !ShowYesNoBox(1, QStringLiteral("输入的价格不符合指令限价是否继续？"), QStringLiteral("提示"))) {
        Valid = false;
        edtPrice->setFocus();
        return;
    }
    // Stored only after the price has passed the tests above, so a refused price does not change
    // the figures derived from it.
    Selected.FactPrice = instructions::GetFactPrice(Selected.InterCode, direction, price);
    if (!fixedIncome && (direction == QLatin1String("5") || direction == QLatin1String("6"))) {
        const RStockinfo* stock = cache::Stock(Selected.InterCode);
        // The span in trading days is worked out from the security's repo days, with 0 when it is
        // not in the cache, and is handed to the break-even check together with the price.
        const int days = instructions::GetTradeDaySpan(stock ? stock->RepoDays : 0, Selected.Market);
        double actual = 0;
        QString message;
        if (!instructions::CheckBreakEvenPrice(Selected.FundId, Selected.CombiId, direction, Selected.InterCode, days, price,
                                               actual, message)) {
            if (!message.isEmpty())
                ShowMessageBox(message, QStringLiteral("提示"));
            Valid = false;
            return;
        }
    }
    edtBalance->ResetValidation();
    (!edtAmount->isHidden() ? edtAmount : edtParAmount)->ResetValidation();
    // The buyable amount is worked out from the price in the editor, so it has to follow the new
    // price.
    RefreshAvailability();
}

// Makes the amount the leading figure: it is kept in EnteredAmount, and the fee, the balance and
// the amount in 手 are worked out from it. With a FactPrice of 100.5 an amount of 1,250 gives a
// balance of 125,625.00 and 125.0 手. While no account is set there is no entry to check.
void TBulkTradeConfirmForm::edtAmountValidate(bool& Valid)
{
    if (bcfund->GetValue().trimmed().isEmpty())
        return;
    const double amount = StrToFloatNoComma(edtAmount->text());
    if (edtAmount->text().trimmed().isEmpty() || amount == 0) {
        ShowMessageBox(Mode == QLatin1String("I") ? QStringLiteral("成交数量不能为空") : QStringLiteral("委托数量不能为空"),
                       QStringLiteral("提示"));
        Valid = false;
    } else {
        Selected.EnteredAmount = amount;
    }
    CalcTotalFee(Selected.FactPrice, Selected.EnteredAmount);
    edtBalance->SetValueText(FormatFloatMask(Selected.FactPrice * Selected.EnteredAmount, u"#,##0.00"));
    if (!edtAmount->text().trimmed().isEmpty())
        edtParAmount->SetValueText(FormatFloatMask(amount / 10, u"#,##0.0"));
}

void TBulkTradeConfirmForm::edtParAmountValidate(bool& Valid)
{
    edtAmount->SetValueText(FormatFloatMask(StrToFloatNoComma(edtParAmount->text()) * 10, u"#,##0"));
    edtAmountValidate(Valid);
    if (!Valid)
        edtParAmount->setFocus();
}

// Works the other way round from edtAmountValidate: the balance leads and the amount follows. At a
// FactPrice of 99.5 a balance of 100,000 gives 1005.03, which the mask without decimals turns into
// 1,005; the balance stays as typed.
void TBulkTradeConfirmForm::edtBalanceValidate(bool& Valid)
{
    if (bcfund->GetValue().trimmed().isEmpty())
        return;
    const bool fixedIncome = Mode == QLatin1String("I");
    const bool pledge = fmEntrustDirection->GetValue().trimmed() == QLatin1String("T") ||
                        fmEntrustDirection->GetValue().trimmed() == QLatin1String("U");
    const double balance = StrToFloatNoComma(edtBalance->text());
    edtBalance->SetValueText(FormatFloatMask(balance, u"#,##0.00"));
    edtAmount->ResetValidation();
    edtParAmount->ResetValidation();
    // Has to be the first test, because the branches after it divide by FactPrice. Without a price
    // no amount can be derived, so the focus goes to the price.
    if (Selected.FactPrice == 0) {
        if (!fixedIncome || !pledge)
            ShowMessageBox(fixedIncome ? QStringLiteral("成交价格、最新价、昨收盘价都为0，无法获取价格")
                                       : QStringLiteral("委托价格、最新价、昨收盘价都为0，无法获取价格"),
                           QStringLiteral("提示"));
        edtPrice->setFocus();
        edtPrice->ResetValidation();
    } else if (balance == 0) {
        if (!fixedIncome)
            ShowMessageBox(QStringLiteral("委托金额不能为空"), QStringLiteral("提示"));
        else if (!pledge)
            ShowMessageBox(QStringLiteral("成交金额不能为空"), QStringLiteral("提示"));
        Valid = false;
    } else if (balance / Selected.FactPrice > 99999999999.0) {
        ShowMessageBox(QStringLiteral("指令数量不能超过99999999999！"), QStringLiteral("提示"));
        Valid = false;
    } else if (!edtBalance->isReadOnly()) {
        if (!edtAmount->isHidden())
            edtAmount->SetValueText(FormatFloatMask(balance / Selected.FactPrice, u"#,##0"));
        else
            edtParAmount->SetValueText(FormatFloatMask(balance / Selected.FactPrice / 10, u"#,##0.0"));
    }
    Selected.EnteredAmount = StrToFloatNoComma(edtAmount->text());
    CalcTotalFee(Selected.FactPrice, Selected.EnteredAmount);
}

// An empty number is accepted. Text that does not convert, such as 12a, is refused with one
// message, and a number outside 0 to 99999999, eight digits, with another.
void TBulkTradeConfirmForm::edtEngagedNoValidate(bool& Valid)
{
    const QString text = edtEngagedNo->text().trimmed();
    if (text.isEmpty())
        return;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok) {
        ShowMessageBox(QStringLiteral("委托序号必须为数字！"), QStringLiteral("提示"));
        Valid = false;
    } else if (value < 0 || value > 99999999) {
        ShowMessageBox(QStringLiteral("协商约定号取值区间为[0, 99999999]！"), QStringLiteral("提示"));
        Valid = false;
    }
}

// The seats depend on shareholder, combination and market, so the three filters are set before the
// list is refreshed, and the first seat is taken. A shareholder without a seat is refused. Without
// a combination no instruction has been chosen, and there is nothing to check.
void TBulkTradeConfirmForm::bcstckhldrValidate(bool& Valid)
{
    if (BcCombi->GetValue().trimmed().isEmpty())
        return;
    bcHoldSeat->StockholderId = bcstckhldr->GetValue().trimmed();
    bcHoldSeat->CombiIds = BcCombi->GetValue().trimmed();
    bcHoldSeat->MarketNos = Selected.Market;
    bcHoldSeat->RefreshItems();
    if (bcHoldSeat->Items().isEmpty()) {
        ShowMessageBox(QStringLiteral("当天没有配置可交易的席位"), QStringLiteral("提示"));
        Valid = false;
        return;
    }
    bcHoldSeat->SetItemIndex(0);
    RefreshAvailability();
}

// Empties the entry and closes it for typing. The empty account matters beyond the display: the
// amount and balance checks, bcTradeRivalRefresh and btnOutApplyExeClick all take it to mean that
// no instruction is chosen. Selected itself is not cleared here; the next double click replaces
// it.
void TBulkTradeConfirmForm::ResetDealEntry()
{
    for (TBaseControl* p :
         {static_cast<TBaseControl*>(bcfund), static_cast<TBaseControl*>(bcAsset), static_cast<TBaseControl*>(BcCombi),
          static_cast<TBaseControl*>(bcInvestType), static_cast<TBaseControl*>(fmEntrustDirection)})
        p->SetValue(QString());
    bcStockCode->Clear();
    for (TBcTradeseat* seat : {bcHoldSeat}) {
        seat->SetReadOnly(true);
        seat->StockholderId.clear();
        seat->MarketNos.clear();
        seat->CombiIds.clear();
    }
    bcstckhldr->SetReadOnly(true);
    bcstckhldr->MarketNos.clear();
    bcstckhldr->CombiIds.clear();
    // The value is emptied again after the refresh, so whatever the refill may have selected does
    // not remain. The filters were cleared above for the same reason: the old account's must not
    // shape the new lists.
    for (TBaseControl* p : {static_cast<TBaseControl*>(bcstckhldr), static_cast<TBaseControl*>(bcHoldSeat),
                            static_cast<TBaseControl*>(bctradeseat)}) {
        p->SetValue(QString());
        p->RefreshItems();
        p->SetValue(QString());
    }
    for (TKwEdit* e : {edtPrice, edtAmount, edtParAmount, edtBalance, edtDealNo}) {
        e->SetReadOnly(true);
        e->Clear();
        e->ResetValidation();
    }
    bcTradeRival->SetReadOnly(true);
    bcTradeRival->SetEnabled(false);
    bcTradeRival->SetValue(QString());
    edtRivalSeat->Clear();
    edtEngagedNo->Clear();
    btnConfirm->setEnabled(false);
}

void TBulkTradeConfirmForm::ClearAvailabilityPanel()
{
    for (TKwEdit* e : {edtCostPrice, edtEnableAmount, edtEnableBalance, edtCurrentAmount, edtCanBuyAmount, edtTotalFee,
                       edtUpPrice, edtDownPrice})
        e->Clear();
}

void TBulkTradeConfirmForm::btnResetClick()
{
    ResetDealEntry();
    ClearAvailabilityPanel();
}

// Shows the amount editor of the chosen unit and fills it from the other one: 125.0 手 becomes
// 1,250 张 and the reverse. The editor being hidden therefore has to hold the current figure
// beforehand, which btnParamSetClick sees to. A unit other than "0" or "1" changes nothing.
void TBulkTradeConfirmForm::ApplyAmountUnitShow()
{
    const auto text = [](TKwEdit* Edit) { return Edit->text().trimmed(); };
    if (AmountUnit == QLatin1String("0")) {
        edtParAmount->hide();
        edtAmount->show();
        edtAmount->SetValueText(text(edtParAmount).isEmpty()
                                    ? QString()
                                    : FormatFloatMask(StrToFloatNoComma(text(edtParAmount)) * 10, u"#,##0"));
        txtAmountUnit->setText(QStringLiteral("张"));
        amountTitle_ = QStringLiteral("数量(张)");
    } else if (AmountUnit == QLatin1String("1")) {
        edtAmount->hide();
        edtParAmount->show();
        edtParAmount->SetValueText(
            text(edtAmount).isEmpty() ? QString() : FormatFloatMask(StrToFloatNoComma(text(edtAmount)) / 10, u"#,##0.0"));
        txtAmountUnit->setText(QStringLiteral("手"));
        amountTitle_ = QStringLiteral("数量(手)");
    } else {
        return;
    }
    // The review query may not have been opened yet and then has no such field. The title stays in
    // amountTitle_, and QueryReviewRecords sets it after opening.
    if (TKwField* f = kwqryCheckInfo->FindField(QStringLiteral("en_amount")))
        dsCheckInfo->setHeaderData(f->Index(), Qt::Horizontal, amountTitle_);
}

void TBulkTradeConfirmForm::btnParamSetClick()
{
    // The hidden editor first takes the shown one's figure, so either unit can follow.
    const QString amount = edtAmount->text().trimmed(), par = edtParAmount->text().trimmed();
    // If edtAmount is visible its figure leads, otherwise that of edtParAmount. With 1,250 on the
    // screen the hidden editor gets 125.0, so ApplyAmountUnitShow finds the right number whichever
    // unit is chosen in the dialog.
    if (!edtAmount->isHidden() || edtParAmount->isHidden())
        edtParAmount->SetValueText(amount.isEmpty() ? QString()
                                                    : FormatFloatMask(StrToFloatNoComma(amount) / 10, u"#,##0.0"));
    else
        edtAmount->SetValueText(par.isEmpty() ? QString() : FormatFloatMask(StrToFloatNoComma(par) * 10, u"#,##0"));
    if (ShowFixedIncomeConfPara(AmountUnit, 0)) {
        ApplyAmountUnitShow();
        // The review grid's amounts are converted while painting, so a repaint is enough to show
        // the new unit and the query need not run again.
        dbgrdCheckInfo->viewport()->update();
    }
}

void TBulkTradeConfirmForm::bcTradeRivalRefresh()
{
    if (bcfund->GetValue().trimmed().isEmpty())
        return;
    bcTradeRival->SetItems(DealRivalItems(bcfund->GetAsInteger()));
}

// Shows the review tab for the classes listed in parameter 60037, the same test that sends a
// confirmed deal to review.
void TBulkTradeConfirmForm::ApplyReviewSettings()
{
    const QString review = GetSysParameterText(60037, QString());
    pgInfo->setTabVisible(pgInfo->indexOf(tsCheckInfo), review.contains(Mode));
}

// Builds the list's statement and returns the bound values through Binds: class, business day and
// operator. Order, tables, rights and status groups are put together as text. An instruction is
// identified by date, number and modification number, and the tables are joined on all three where
// they carry them.
QString TBulkTradeConfirmForm::InstructionSql(TSqlBinds& Binds) const
{
    const bool bulk = Mode == QLatin1String("E");
    QString op;
    GetOperatorNo(op);
    // Converting to a number and back leaves plain digits for the rights conditions, which take
    // the operator as text; text that is not a number becomes 0.
    op = QString::number(op.trimmed().toLongLong());
    Binds = {{QStringLiteral("class"), Mode},
             {QStringLiteral("day"), GetBusinessDate()},
             {QStringLiteral("op"), op.toLongLong()}};
    QString sql = QStringLiteral(
        "  select nvl(a.c_lock_flag, '0') c_lock_flag,    a.l_date,    a.l_daily_instruction_no,    "
        "a.l_index_daily_modify,a.c_instruction_level,   b.l_fund_id,    b.l_basecombi_id,    a.vc_summary,    "
        "b.c_invest_type,    b.vc_inter_code,    b.vc_inter_code vc_stock_name,    b.c_entrust_direction,    "
        "b.en_price1,    b.en_fact_price,    b.l_amount,    b.en_balance,    b.l_today_entrust_amount,    "
        "b.en_today_entrust_balance,   b.l_today_deal_amount,   b.en_today_deal_balance,   c.c_market_no,    "
        "a.l_trade_rival_no,    a.c_entrust_execute_status,    a.c_deal_execute_status,    a.c_instruction_status,   "
        "a.c_target_type,   a.en_target_value,   a.l_begin_time,   a.l_end_time,   a.l_begin_date,   a.l_end_date,   "
        "b.en_balance-b.en_today_entrust_balance-b.en_total_entrust_balance leftbalance,  "
        "b.en_interest,b.l_settle_speed,b.vc_engaged_no  ,'' vc_engaged_no_bak  ,nvl(b.vc_rival_seat,'') as "
        "vc_rival_seat ");
    sql += HistoryFlag ? QStringLiteral("  from thisinstruction a,thisinstructionstock b,thisstockinfo c  ")
                       : QStringLiteral("  from tinstruction a,tinstructionstock b,tstockinfo c  ");
    sql += QStringLiteral("  where a.l_date = b.l_date and    a.l_date = c.l_date and   a.l_daily_instruction_no = "
                          "b.l_daily_instruction_no and    a.l_index_daily_modify = b.l_index_daily_modify and    "
                          "a.c_busin_class=:class     and b.vc_inter_code = c.vc_inter_code     and a.c_dispense_status = "
                          "'2' and a.c_approve_status in ('2','3')   and  a.l_begin_date <= :day");
    // For the current day an instruction must still be valid. In the history tables this test is
    // left out, because instructions there may have ended long before the business date.
    if (!HistoryFlag)
        sql += QStringLiteral(" and  a.l_end_date >= :day");
    sql += QStringLiteral("  and a.l_operator_no = :op ");
    QString operate, query;
    GetRightLimitSQL(operate, QStringLiteral("a.l_basecombi_id"), QStringLiteral("3"), QStringLiteral("12"), op);
    GetRightLimitSQL(query, QStringLiteral("a.l_basecombi_id"), QStringLiteral("3"), QStringLiteral("1"), op);
    // A line is listed when either of the two rights applies. The brackets are needed since "and"
    // binds more tightly than "or" in SQL; without them the second right alone would let a line
    // pass the conditions before it.
    sql += QStringLiteral(" and ") + QStringLiteral("( ") + operate.trimmed() + QStringLiteral(" or ") + query.trimmed() +
           QStringLiteral(" )") + QStringLiteral(" ");
    // The open instructions are the base of the list, judged by the entrust status for bulk trades
    // and the deal status for fixed income. Each ticked box adds a group with "or", so the boxes
    // widen the list and do not narrow it.
    QString group =
        bulk ? QStringLiteral(" (a.c_entrust_execute_status in ( '1' , '2' ) and a.c_instruction_status in ('1','4')) ")
             : QStringLiteral(" (a.c_deal_execute_status in ( '1' , '2' ) and a.c_instruction_status in ('1','4')) ");
    // With only the entrust box ticked, fully entrusted lines that are already fully dealt stay
    // out. Once the deal box is ticked as well they belong to the list, and the extra condition
    // goes.
    if (bulk && chkEntrustFinished->isChecked())
        group += chkDealFinished->isChecked()
                     ? QStringLiteral(" or (a.c_entrust_execute_status = '3' and a.c_instruction_status in ('1','4')) ")
                     : QStringLiteral(" or ((a.c_entrust_execute_status = '3') and (a.c_deal_execute_status <> '3') and "
                                      "a.c_instruction_status in ('1','4')) ");
    if (chkDealFinished->isChecked())
        group += QStringLiteral(" or (a.c_deal_execute_status = '3' and a.c_instruction_status in ('1','4')) ");
    if (chkShowModified->isChecked())
        group += QStringLiteral(" or a.c_instruction_status = '2' ");
    if (chkShowCanceled->isChecked())
        group += QStringLiteral(" or a.c_instruction_status = '3' ");
    // The brackets keep the "or" groups together. Without them a modified or cancelled line would
    // be listed whatever its class, operator or rights.
    sql += QStringLiteral(" and ( ") + group + QStringLiteral(")");
    // Set by btnAdvQueryClick and kept, so the chosen conditions also hold for later refreshes by
    // button, key or timer.
    if (!ExtraCondition.isEmpty())
        sql += QStringLiteral(" and ") + ExtraCondition;
    sql += QStringLiteral(" order by a.l_daily_instruction_no desc ");
    return sql;
}

// Reloads the list and puts the current line back. The key is read before Close, while the old
// rows are still there. The steps after Open have an order: the columns are restored first, then
// the ticks are filled, and the line is located only after that, because FillLockFlags can move to
// the first record.
void TBulkTradeConfirmForm::RefreshInstructions()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct TRestore {
        ~TRestore() { QApplication::restoreOverrideCursor(); }
    } restore;
    QString number, modify;
    // On the first call there is no old line, number stays empty and the look-up below is left
    // out.
    if (kwqryInstr->Active() && !kwqryInstr->IsEmpty()) {
        number = kwqryInstr->FieldByName(QStringLiteral("L_DAILY_INSTRUCTION_NO")).AsString();
        modify = kwqryInstr->FieldByName(QStringLiteral("L_INDEX_DAILY_MODIFY")).AsString();
    }
    kwqryInstr->Close();
    kwqryInstr->SetQueryHis(HistoryFlag);
    TSqlBinds binds;
    const QString sql = InstructionSql(binds);
    SetBoundSql(*kwqryInstr, sql, binds);
    kwqryInstr->Open();
    ApplyColumns();
    FillLockFlags();
    if (!number.isEmpty())
        kwqryInstr->Locate(QStringLiteral("L_DAILY_INSTRUCTION_NO;L_INDEX_DAILY_MODIFY"),
                           QVariantList{number.toInt(), modify.toInt()});
    FillSeatColumns();
}

// Fills the calculated holder and seat columns row by row, with the hidden pickers as look-ups.
// The grid is disabled and the query held in an update meanwhile. History lines get N/A, as
// today's seats say nothing about them.
void TBulkTradeConfirmForm::FillSeatColumns()
{
    if (!kwqryInstr->Active())
        return;
    QHeaderView* header = dbgrdInstr->horizontalHeader();
    const int sorted = header->sortIndicatorSection();
    const Qt::SortOrder order = header->sortIndicatorOrder();
    const int holder = kwqryInstr->FieldByName(QStringLiteral("vc_holder_id")).Index();
    const int seat = kwqryInstr->FieldByName(QStringLiteral("vc_seat_id")).Index();
    const int trade = kwqryInstr->FieldByName(QStringLiteral("vc_trade_seat")).Index();
    int resort = -1;
    // Notes whether the list is sorted by one of the columns being filled. Their values change
    // below, so the order would no longer fit and is set up again at the end. For another sort
    // column resort stays at -1.
    for (int c : {holder, seat, trade})
        if (resort < 0 && c == sorted)
            resort = c;
    const int market = kwqryInstr->FieldByName(QStringLiteral("C_MARKET_NO")).Index();
    const int combi = kwqryInstr->FieldByName(QStringLiteral("L_BASECOMBI_ID")).Index();
    const int fund = kwqryInstr->FieldByName(QStringLiteral("L_FUND_ID")).Index();
    dbgrdInstr->setEnabled(false);
    struct TEnable {
        QWidget* w;
        ~TEnable() { w->setEnabled(true); }
    } enable{dbgrdInstr};
    kwqryInstr->BeginUpdate();
    // Local objects are destroyed in reverse order, so the update ends first and the grid is
    // enabled afterwards, also when a look-up throws.
    struct TEnd {
        TKWQuery* q;
        ~TEnd() { q->EndUpdate(); }
    } end{kwqryInstr};
    if (HistoryFlag) {
        const QString na = QStringLiteral("N/A");
        kwqryInstr->ModifyRows([&](int, TKwRowTexts& Texts) {
            Texts.Set(holder, na);
            Texts.Set(seat, na);
            Texts.Set(trade, na);
        });
    } else {
        // The pickers are filled once per market, holder and combination, not per row.
        QHash<QString, QString> tradeSeats;
        QHash<QString, QPair<QString, QString>> holders;
        kwqryInstr->ModifyRows([&](int Row, TKwRowTexts& Texts) {
            const QString m = kwqryInstr->TextAt(Row, market).trimmed();
            const QString c = kwqryInstr->TextAt(Row, combi).trimmed();
            const QString current = kwqryInstr->TextAt(Row, holder).trimmed();
            // The key names everything the picker is filtered by, so lines that share market,
            // holder and combination also share one look-up.
            const QString tradeKey = m + QLatin1Char('|') + current + QLatin1Char('|') + c;
            auto t = tradeSeats.constFind(tradeKey);
            if (t == tradeSeats.constEnd()) {
                bcTradeSeat->MarketNos = m;
                bcTradeSeat->StockholderId = current;
                bcTradeSeat->CombiIds = c;
                bcTradeSeat->RefreshItems();
                ++SeatPickerFills;
                const QStringList items = bcTradeSeat->Items();
                WriteDebugLog(QStringLiteral("[获取交易席位]sFundId:=") + kwqryInstr->TextAt(Row, fund).trimmed() +
                              QStringLiteral(" FsMode:=") + Mode + QStringLiteral(" count := ") +
                              QString::number(items.size()));
                // The trading seat is taken only when there is exactly one; with several the
                // choice is open and the cell stays empty. An item has the form code|name, and the
                // code before the bar is kept.
                t = tradeSeats.insert(tradeKey, items.size() == 1 ? items[0].section(QLatin1Char('|'), 0, 0) : QString());
            }
            const QString holderKey = c + QLatin1Char('|') + m;
            auto h = holders.constFind(holderKey);
            if (h == holders.constEnd()) {
                bcStockHolder->CombiIds = c;
                bcStockHolder->MarketNos = m;
                bcStockHolder->RefreshItems();
                ++SeatPickerFills;
                const QStringList items = bcStockHolder->Items();
                QPair<QString, QString> found;
                // The holder, too, must be the only one to be taken. Of that holder's seats,
                // however, the first is used, even when there are more. Without a single holder
                // both cells stay empty, and this empty result is remembered as well.
                if (items.size() == 1) {
                    found.first = items[0].section(QLatin1Char('|'), 0, 0);
                    bcHolderSeat->StockholderId = found.first;
                    bcHolderSeat->MarketNos = m;
                    bcHolderSeat->CombiIds = c;
                    bcHolderSeat->RefreshItems();
                    const QStringList seats = bcHolderSeat->Items();
                    if (!seats.isEmpty())
                        found.second = seats[0].section(QLatin1Char('|'), 0, 0);
                }
                h = holders.insert(holderKey, found);
            }
            Texts.Set(holder, h->first);
            Texts.Set(seat, h->second);
            Texts.Set(trade, *t);
        });
    }
    if (resort >= 0)
        dsInstr->sort(resort, order);
}

// A fully dealt instruction is also fully entrusted, so ticking this box ticks the other. Fixed
// income hides that box and is left out. Together with chkEntrustFinishedClick this keeps bulk
// trades from having the deal box ticked alone.
void TBulkTradeConfirmForm::chkDealFinishedClick()
{
    if (chkDealFinished->isChecked() && !chkEntrustFinished->isHidden())
        chkEntrustFinished->setChecked(true);
    RefreshInstructions();
}

// The other half of the rule: taking away the entrust tick takes away the deal tick too.
void TBulkTradeConfirmForm::chkEntrustFinishedClick()
{
    if (!chkEntrustFinished->isChecked())
        chkDealFinished->setChecked(false);
    RefreshInstructions();
}

// Starts or stops the timer with the interval last set by spedtRefreshChange, or the initial five
// seconds. The spin box can be changed only while the timer is on.
void TBulkTradeConfirmForm::chkAutoRefreshClick()
{
    const bool on = chkAutoRefresh->isChecked();
    spedtRefresh->setEnabled(on);
    if (on)
        tmrRefresh->start();
    else
        tmrRefresh->stop();
}

void TBulkTradeConfirmForm::spedtRefreshChange()
{
    if (spedtRefresh->value() < 1) {
        // Setting the value calls this method again through valueChanged, and that inner call sets
        // the interval to 1000 milliseconds. The outer call can therefore return at once. An
        // interval of 0 would make the timer fire without a pause.
        spedtRefresh->setValue(1);
        return;
    }
    tmrRefresh->setInterval(spedtRefresh->value() * 1000);
}

// A tick that comes at an unsuitable moment is dropped and not made up for; the next one tries
// again.
void TBulkTradeConfirmForm::tmrRefreshTimer()
{
    if (MayAct())
        RefreshInstructions();
}

// Tells whether the page may act on its own: no modal dialog is open, the window is the active
// one, and the page is visible and enabled. Message boxes keep the event loop running, so without
// the first test the timer could replace the list while btnOutApplyExeClick waits for an answer.
bool TBulkTradeConfirmForm::MayAct() const
{
    QWidget* main = window();
    return !QApplication::activeModalWidget() && main && main->isActiveWindow() && isVisible() && isEnabled();
}

void TBulkTradeConfirmForm::actShowSqlExecute()
{
    if (MayAct())
        ShowSqlText(kwqryInstr->SQLText(), this);
}

void TBulkTradeConfirmForm::btnAdvQueryClick()
{
    // The dialog works on copies, so cancelling it leaves the conditions, the units and the
    // history flag as they were.
    TConditionPacket rows = cdsCondition;
    QString combis = CombiList;
    bool history = HistoryFlag;
    // When AskCondition is set it is called in place of the dialog; both take the same values and
    // report acceptance with 1.
    const int answer = AskCondition ? AskCondition(rows, combis, history, Mode)
                                    : ShowBulkInstrQryDlg(rows, 1, combis, history, Mode);
    if (answer != 1)
        return;
    cdsCondition = rows;
    HistoryFlag = history;
    CombiList = combis;
    BuildConditionWhere(rows, ExtraCondition);
    if (!CombiList.isEmpty()) {
        if (!ExtraCondition.isEmpty())
            ExtraCondition += QStringLiteral(" and ");
        // The commas around both texts make whole numbers match. In the list 12,34 the search for
        // ,2, finds nothing, while a bare 2 would be found inside 12. The list is joined to the
        // other conditions with "and" only where there are some.
        ExtraCondition += QStringLiteral("instr(',") + CombiList + QStringLiteral(",', ','||a.L_BASECOMBI_ID||',') > '0' ");
    }
    // The line entered before belongs to the old list.
    ResetDealEntry();
    ClearAvailabilityPanel();
    RefreshInstructions();
}

void TBulkTradeConfirmForm::btnPrintClick()
{
    if (!kwqryInstr->Active() || kwqryInstr->IsEmpty())
        return;
    TGridPrinter printer(this);
    printer.DBGridEh = dbgrdInstr;
    printer.Title.clear();
    printer.Preview(this);
}

void TBulkTradeConfirmForm::btnExportClick()
{
    if (!kwqryInstr->Active() || kwqryInstr->IsEmpty() || dsInstr->columnCount() == 0)
        return;
    // The window's title is the proposed file name; ChooseGridExportFile takes file and kind by
    // name and the values it leaves there are used for the export. A failure while writing ends in
    // a message and the page stays open.
    QString file = windowTitle();
    TGridExportKind kind = TGridExportKind::Xlsx;
    if (!ChooseGridExportFile(this, file, kind))
        return;
    try {
        ExportGridToFile(dbgrdInstr, file, kind);
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
}

// Handles the page's own window messages. The dialog key is counted and passed to
// TakeDealDialogKey, and the two confirm messages are taken without further effect. Everything
// else must go on to the base class, or its own events would be lost.
void TBulkTradeConfirmForm::customEvent(QEvent* Event)
{
    const int message = WindowMessageOf(Event->type());
    if (message == dealmsg::DialogKey) {
        ++DialogKeysTaken;
        TakeDealDialogKey(this, Event);
        return;
    }
    if (message == dealmsg::Confirm3124 || message == dealmsg::Confirm3125)
        return;
    TKwForm::customEvent(Event);
}

// ---------------------------------------------------------------- locks

int TBulkTradeConfirmForm::OperatorNumber() const
{
    QString op;
    GetOperatorNo(op);
    return op.trimmed().toInt();
}

bool TBulkTradeConfirmForm::LocksOn() const
{
    // Locks count as on for every value other than "0", and as off when the parameter has not been
    // set, since "0" is the default.
    return GetSysParameterText(10502, QStringLiteral("0")).trimmed() != QLatin1String("0");
}

bool TBulkTradeConfirmForm::LockTicked(int Row) const
{
    TKwField* f = kwqryInstr->FindField(QStringLiteral("B_LOCK_FLAG"));
    return f && kwqryInstr->TextAt(Row, f->Index()).trimmed() == QLatin1String("1");
}

// Writes the tick of one line under Loading, so kwqryInstrB_LOCK_FLAGChange does not take it for a
// user's click. The former value of Loading is put back instead of false, which keeps the mark in
// place if the caller had already set it. The database is not touched here.
void TBulkTradeConfirmForm::SetLockTick(int Row, bool Ticked)
{
    const int ticked = kwqryInstr->FieldByName(QStringLiteral("B_LOCK_FLAG")).Index();
    const bool loading = Loading;
    Loading = true;
    kwqryInstr->ModifyRows([&](int R, TKwRowTexts& Texts) {
        if (R == Row)
            Texts.Set(ticked, Ticked ? QStringLiteral("1") : QStringLiteral("0"));
    });
    Loading = loading;
}

// Copies the lock state from the statement's C_LOCK_FLAG into the tick column after each load.
// Loading is set for the whole method and cleared by the destructor, so the early returns below
// cannot leave it on, which would make the page ignore clicks on the boxes.
void TBulkTradeConfirmForm::FillLockFlags()
{
    Loading = true;
    struct TEnd {
        bool& Flag;
        ~TEnd() { Flag = false; }
    } end{Loading};
    if (!kwqryInstr->Active())
        return;
    const int lock = kwqryInstr->FieldByName(QStringLiteral("C_LOCK_FLAG")).Index();
    const int ticked = kwqryInstr->FieldByName(QStringLiteral("B_LOCK_FLAG")).Index();
    const int date = kwqryInstr->FieldByName(QStringLiteral("L_DATE")).Index();
    const int number = kwqryInstr->FieldByName(QStringLiteral("L_DAILY_INSTRUCTION_NO")).Index();
    if (LocksOn()) {
        dbgrdInstr->setContextMenuPolicy(Qt::CustomContextMenu);
        kwqryInstr->ModifyRows([&](int Row, TKwRowTexts& Texts) {
            Texts.Set(ticked, kwqryInstr->TextAt(Row, lock).trimmed() == QLatin1String("1") ? QStringLiteral("1")
                                                                                            : QStringLiteral("0"));
        });
        return;
    }
    // Locks switched off: the column goes and the lines locked here are freed once.
    dbgrdInstr->setContextMenuPolicy(Qt::NoContextMenu);
    // This is what makes the release happen once: the first call hides the column and frees the
    // locks, and later calls find the name in hiddenFields_ and stop here.
    if (hiddenFields_.contains(QStringLiteral("B_LOCK_FLAG")))
        return;
    ShowColumn(QStringLiteral("B_LOCK_FLAG"), false);
    QStringList locked;
    int lockedDate = 0;
    kwqryInstr->ModifyRows([&](int Row, TKwRowTexts& Texts) {
        Texts.Set(ticked, QStringLiteral("0"));
        if (kwqryInstr->TextAt(Row, lock).trimmed() == QLatin1String("1")) {
            // The numbers go into the statement's text as a list, and the conversion leaves plain
            // digits in it.
            locked << QString::number(kwqryInstr->TextAt(Row, number).trimmed().toLongLong());
            lockedDate = kwqryInstr->TextAt(Row, date).trimmed().toInt();
        }
    });
    kwqryInstr->First();
    if (!locked.isEmpty())
        UnlockInstructionList(lockedDate, locked.join(QLatin1Char(',')));
}

bool TBulkTradeConfirmForm::FreezeCapitalForLock(int)
{
    return false;
}

// Carries a changed tick into the database. The box already shows the new state when this runs, so
// each refusal turns it back through revert. Taking a tick away unlocks directly; setting one
// first checks history, status, the right on the combination and, for the classes in
// LockFreezeModes, the reservation of cash.
void TBulkTradeConfirmForm::kwqryInstrB_LOCK_FLAGChange(int Row, bool Ticked)
{
    if (Loading || !kwqryInstr->Active() || Row < 0 || Row >= kwqryInstr->RecordCount())
        return;
    const auto raw = [&](const char* Field) {
        return kwqryInstr->TextAt(Row, kwqryInstr->FieldByName(QLatin1String(Field)).Index()).trimmed();
    };
    // Turns the box back to its former state; an empty text does so without a message.
    const auto revert = [&](const char* Text) {
        SetLockTick(Row, !Ticked);
        if (*Text)
            ShowMessageBox(QString::fromUtf8(Text), QStringLiteral("提示"));
    };
    const int date = raw("L_DATE").toInt(), number = raw("L_DAILY_INSTRUCTION_NO").toInt();
    if (!Ticked) {
        if (!UnlockInstruction(date, number))
            revert("提示：解锁指令失败，指令可能已被修改、转发或撤销。");
        return;
    }
    if (HistoryFlag)
        return revert("警告：当前是历史指令查询，不允许做锁定指令的操作！");
    // Only an instruction with status 1 can be locked. LockInstruction reads the flag back under
    // the same condition.
    if (raw("C_INSTRUCTION_STATUS") != QLatin1String("1"))
        return revert("");
    if (!instructions::HasCombiAssetRight(raw("L_BASECOMBI_ID").toInt(), false))
        return revert("提示：锁定指令失败，没有组合的操作权限。");
    if (LockFreezeModes.contains(Mode) && raw("C_DEAL_EXECUTE_STATUS") != QLatin1String("3") && !FreezeCapitalForLock(Row))
        return revert("");
    if (!LockInstruction(date, number))
        revert("提示：锁定指令失败，指令可能已被修改、转发或撤销。");
}

// Runs the lock statement and then reads the flag back. An update that meets no row is not an
// error in SQL, so the absence of an exception does not prove the lock; only a flag of "1" does.
// An exception gives false without a message, since the caller has its own.
bool TBulkTradeConfirmForm::LockInstruction(int Date, int DailyNo)
{
    const int op = OperatorNumber();
    try {
        ExecuteSQL(DealBlock(LockStatement(Date, DailyNo, op)), 20);
    } catch (const std::exception&) {
        // The back office refuses a line that is not the trader's to lock.
        return false;
    }
    QVariant flag;
    SelectSqlValue(
        QStringLiteral(" select c_lock_flag    from tinstruction   where l_date = :day        and l_operator_no = "
                       ":op        and c_instruction_status in ('1')         and l_daily_instruction_no = :daily"),
        0, flag, {{QStringLiteral("day"), Date}, {QStringLiteral("op"), op}, {QStringLiteral("daily"), DailyNo}});
    return flag.toString().trimmed() == QLatin1String("1");
}

// Clears the flag by date and number. Here success means that the block ran without an exception;
// the flag is not read back as it is after locking.
bool TBulkTradeConfirmForm::UnlockInstruction(int Date, int DailyNo)
{
    try {
        ExecuteSQL(DealBlock(QStringLiteral(" update tinstruction  set c_lock_flag = '0'  where l_date = %1       and "
                                            "l_daily_instruction_no = %2;")
                                 .arg(Date)
                                 .arg(DailyNo)),
                   20);
        return true;
    } catch (const std::exception&) {
        ShowMessageBox(QStringLiteral("提示：解除锁定指令失败。"), QStringLiteral("提示"));
        return false;
    }
}

// List is expected as numbers joined by commas, as FillLockFlags builds it, because it goes into
// the statement's text. One statement frees the whole list, so it succeeds or fails as a whole.
bool TBulkTradeConfirmForm::UnlockInstructionList(int Date, const QString& List)
{
    try {
        ExecuteSQL(DealBlock(QStringLiteral(" update tinstruction  set c_lock_flag = '0'  where l_date = %1       and "
                                            "l_daily_instruction_no in (%2);")
                                 .arg(Date)
                                 .arg(List)),
                   20);
        return true;
    } catch (const std::exception&) {
        ShowMessageBox(QStringLiteral("提示：批量解除锁定指令失败。"), QStringLiteral("提示"));
        return false;
    }
}

// Tries to lock the listed lines one after another. The class and the rights go into the
// statement, so the database decides which lines it takes. The ticks are not set here; the refresh
// at the end reads the flags as they then are.
void TBulkTradeConfirmForm::LockAllInstrClick()
{
    if (!kwqryInstr->Active() || kwqryInstr->IsEmpty()) {
        ShowMessageBox(QStringLiteral("没有指令存在，不能执行全部锁定操作！"), QStringLiteral("提示"));
        return;
    }
    if (HistoryFlag)
        return;
    // RefreshInstructions keeps whatever line is current when it starts. This key lets the line be
    // found again after the loop, so that the operator's place in the list survives.
    const QVariantList current{int(kwqryInstr->FieldByName(QStringLiteral("L_DATE")).AsInteger()),
                               int(kwqryInstr->FieldByName(QStringLiteral("L_DAILY_INSTRUCTION_NO")).AsInteger()),
                               int(kwqryInstr->FieldByName(QStringLiteral("L_INDEX_DAILY_MODIFY")).AsInteger())};
    QStringList failures;
    const int op = OperatorNumber();
    QString rights;
    GetRightLimitSQL(rights, QStringLiteral("a.l_basecombi_id"), QStringLiteral("3"), QStringLiteral("12"),
                     QString::number(op));
    rights = rights.trimmed();
    const bool freezeMode = LockFreezeModes.contains(Mode);
    dbgrdInstr->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto raw = [&](int Row, const char* Field) {
        return kwqryInstr->TextAt(Row, kwqryInstr->FieldByName(QLatin1String(Field)).Index()).trimmed();
    };
    const int rows = kwqryInstr->RecordCount();
    for (int r = 0; r < rows; ++r) {
        const int date = raw(r, "L_DATE").toInt(), number = raw(r, "L_DAILY_INSTRUCTION_NO").toInt();
        bool lockable = true;
        // Every line is tried: one whose capital cannot be reserved is listed, not the end.
        if (freezeMode && raw(r, "C_INSTRUCTION_STATUS") == QLatin1String("1") &&
            instructions::HasCombiAssetRight(raw(r, "L_BASECOMBI_ID").toInt(), false) &&
            raw(r, "C_DEAL_EXECUTE_STATUS") != QLatin1String("3") && !LockTicked(r))
            lockable = FreezeCapitalForLock(r);
        if (!lockable) {
            // The text follows the column description given to ShowErrorDlg below: number, bar,
            // reason.
            failures << QString::number(number) + QStringLiteral("|冻结资金失败！");
            continue;
        }
        try {
            ExecuteSQL(DealBlock(LockStatement(date, number, op, Mode, rights)), 20);
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
            // An error from the database ends the loop, unlike a line whose cash cannot be
            // reserved, which is listed and passed over. Lines locked before the error stay
            // locked, and the refresh shows them.
            break;
        }
    }
    if (!failures.isEmpty())
        ShowErrorDlg(QStringLiteral("以下指令冻结资金失败"), QStringLiteral("指令|80^错误原因|100"), failures, 1, QString(),
                     200, QString(), false, false, QString(), 0);
    kwqryInstr->Locate(QStringLiteral("L_DATE;L_DAILY_INSTRUCTION_NO;L_INDEX_DAILY_MODIFY"), current);
    dbgrdInstr->setEnabled(true);
    QApplication::restoreOverrideCursor();
    RefreshInstructions();
}

// Frees the listed lines in one statement, limited to this operator and this class. The numbers
// are taken from the list as it is loaded, so what the filters leave out is not named. After a
// history query the history table is updated.
void TBulkTradeConfirmForm::UnlockAllInstrClick()
{
    if (!kwqryInstr->Active() || kwqryInstr->IsEmpty()) {
        ShowMessageBox(QStringLiteral("没有指令存在，不能执行全部解锁操作！"), QStringLiteral("提示"));
        return;
    }
    QStringList numbers;
    const int number = kwqryInstr->FieldByName(QStringLiteral("L_DAILY_INSTRUCTION_NO")).Index();
    for (int r = 0; r < kwqryInstr->RecordCount(); ++r)
        numbers << QString::number(kwqryInstr->TextAt(r, number).trimmed().toLongLong());
    if (numbers.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        ExecuteSQL(DealBlock(QStringLiteral(" update %1 a  set a.c_lock_flag = '0'  where a.l_operator_no = %2       and "
                                            "a.c_busin_class = '%3'       and a.l_daily_instruction_no in (%4); ")
                                 .arg(HistoryFlag ? QStringLiteral("thisinstruction") : QStringLiteral("tinstruction"))
                                 .arg(OperatorNumber())
                                 .arg(Mode)
                                 .arg(numbers.join(QLatin1Char(',')))),
                   20);
        // The wait cursor is given back before the refresh, which sets its own, and in the failure
        // branch before the message box opens.
        QApplication::restoreOverrideCursor();
        RefreshInstructions();
    } catch (const std::exception&) {
        QApplication::restoreOverrideCursor();
        ShowMessageBox(QStringLiteral("提示：全部解除锁定指令失败。"), QStringLiteral("提示"));
    }
}

// ---------------------------------------------------------------- review records

QString TBulkTradeConfirmForm::ReviewRecordsSql(TSqlBinds& Binds) const
{
    // Reads the list's current record, not a row passed in, so the record has to follow the grid's
    // selection, as the connection in setupUi ensures. The conversion to a number and back drops
    // blanks and leading zeros, so the text compares equal to the plain number.
    const auto raw = [&](const char* Field) {
        return QString::number(kwqryInstr->FieldByName(QLatin1String(Field)).AsString().trimmed().toLongLong());
    };
    // Compared as the texts they were.
    Binds = {{QStringLiteral("day"), raw("L_DATE")},
             {QStringLiteral("no"), raw("L_DAILY_INSTRUCTION_NO")},
             {QStringLiteral("modify"), raw("L_INDEX_DAILY_MODIFY")}};
    return QStringLiteral(
               " select a.l_confirm_no,         a.l_date,         a.l_daily_instruction_no,         "
               "a.l_index_daily_modify,         a.c_busin_class,         a.l_fund_id,         a.l_basecombi_id,         "
               "a.c_invest_type,         a.vc_inter_code,         a.vc_inter_code vc_stock_name,         a.en_balance,"
               "        a.en_cbalance,         a.en_amount,         a.en_price,         a.c_entrust_direction,         "
               "a.c_check_status,         a.vc_stockholder_id,         a.vc_seat_id,         a.c_market_no,          "
               "a.l_execconfirm_no,         a.l_input_operator,         a.l_check_operator,         a.vc_deposit_owner,  "
               "       a.vc_account_no,         a.vc_account_name,         a.vc_place,         a.vc_minor_bank,         "
               "a.l_check_date,         a.vc_remark,         a.vc_deal_no,         a.l_rival_id  from tcheckoutconfirm a "
               "  where a.l_date = :day        and a.l_daily_instruction_no = :no        and a.l_index_daily_modify = "
               ":modify and a.c_check_status in ( ") +
           ReviewStatusList(chkShowPassed->isChecked(), chkShowRefused->isChecked(), chkShowPassedFailed->isChecked()) +
           QStringLiteral(") ");
}

// Loads the review records of the current instruction. The old records are closed first, so an
// empty list also leaves an empty review grid. Titles and hidden columns are set after Open, when
// the fields are known.
void TBulkTradeConfirmForm::QueryReviewRecords()
{
    kwqryCheckInfo->Close();
    if (!kwqryInstr->Active() || kwqryInstr->IsEmpty())
        return;
    TSqlBinds binds;
    const QString sql = ReviewRecordsSql(binds);
    SetBoundSql(*kwqryCheckInfo, sql, binds);
    kwqryCheckInfo->Open();
    // The map does two jobs: it gives the titles, and a field that is not in it gets hidden below.
    // A new column of ReviewRecordsSql becomes visible only with an entry here, in lower case,
    // because the names are lowered before the look-up.
    const QHash<QString, QString> titles{
        {QStringLiteral("l_date"), QStringLiteral("日期")},
        {QStringLiteral("l_confirm_no"), QStringLiteral("复核序号")},
        {QStringLiteral("c_check_status"), QStringLiteral("状态")},
        {QStringLiteral("l_daily_instruction_no"), QStringLiteral("指令序号")},
        {QStringLiteral("l_index_daily_modify"), QStringLiteral("修改序号")},
        {QStringLiteral("l_fund_id"), GetAccountCaption()},
        {QStringLiteral("l_basecombi_id"), QStringLiteral("组合")},
        {QStringLiteral("vc_stockholder_id"), QStringLiteral("股东代码")},
        {QStringLiteral("vc_seat_id"), QStringLiteral("持仓席位")},
        {QStringLiteral("vc_inter_code"), QStringLiteral("证券代码")},
        {QStringLiteral("en_price"), QStringLiteral("价格")},
        {QStringLiteral("en_amount"), amountTitle_},
        {QStringLiteral("en_balance"), QStringLiteral("金额")},
        {QStringLiteral("vc_deal_no"), QStringLiteral("成交编号")},
        {QStringLiteral("l_check_date"), QStringLiteral("复核日期")},
        {QStringLiteral("vc_remark"), QStringLiteral("失败原因")},
    };
    for (int c = 0; c < kwqryCheckInfo->FieldCount(); ++c) {
        const QString name = kwqryCheckInfo->Fields(c).FieldName().toLower();
        const auto t = titles.constFind(name);
        dsCheckInfo->setHeaderData(c, Qt::Horizontal, t == titles.constEnd() ? name : *t);
        // The deal number belongs to fixed income; for bulk trades its entry row is hidden and the
        // column is left out here as well.
        dbgrdCheckInfo->setColumnHidden(c, t == titles.constEnd() ||
                                               (name == QLatin1String("vc_deal_no") && Mode != QLatin1String("I")));
    }
}

}  // namespace orders
