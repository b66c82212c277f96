/*
 * Shows a filterable list of instructions with detail pages below it, and cancels the selected
 * ones in one batch. RefreshInstrInfo turns the status boxes and the advanced condition into a
 * query, reopens the list and puts the operator back on the same row; dbgdInstrInfoCellClick then
 * sets the cancel button and the detail pages from that row. RefreshCurrent runs the two in this
 * order, since the second reads the rows the first has loaded. The business class given at
 * construction decides the columns, the tabs and where layouts are stored.
 */
#include "bank/instr/bankinstrmgnt.h"

#include "bank/frame/reasondlg.h"
#include "framework/ui/controls/datagrid.h"
#include "bank/instr/bankinstradvquery.h"
#include "bank/instr/instrlistcolumns.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/instrbatchinterface.h"
#include "framework/data/middleware/recordcall.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridexport.h"
#include "framework/ui/forms/gridprint.h"
#include "framework/ui/forms/syspublic.h"
#include "instructions/engine/inspublic.h"
#include "instructions/engine/instrshare.h"
#include "orders/services/instr/instrsupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <memory>

namespace bank {

namespace {

// The business class is appended to form the section for the stored filter ticks, so class "2"
// uses "TfrmBankInstrMgntQuery2" and classes don't overwrite each other's ticks.
const QLatin1StringView kSectionPrefix("TfrmBankInstrMgntQuery");

QString LayoutFile(const QString& BusinClass)
{
    return BusinClass == QLatin1String("2") ? QStringLiteral("bankdesk") : QStringLiteral("otcdesk");
}

// Other classes neither save nor restore grid layouts. LayoutFile would give them "otcdesk", so
// callers have to ask here first.
bool HasLayouts(const QString& BusinClass)
{
    return BusinClass == QLatin1String("2") || BusinClass == QLatin1String("D") || BusinClass == QLatin1String("A");
}

// Classes "D" and "A" share one layout file, and the suffix keeps them apart: "dbgdDeal" becomes
// "TfrmBankInstrMgntQuery_dbgdDeal" for "D" and "TfrmBankInstrMgntQuery_dbgdDealA" for "A". Class
// "2" has the same key as "D" but in another file.
QString GridKey(const QString& BusinClass, const QString& Grid)
{
    return QStringLiteral("TfrmBankInstrMgntQuery_") + Grid +
           (BusinClass == QLatin1String("A") ? QStringLiteral("A") : QString());
}

// Which of the list's columns a business class shows (1), hides (0) or hides but offers (2).
void ApplyBusinClassColumns(QTableView* Grid, const QString& BusinClass)
{
    struct TModes {
        const char* Class;
        std::initializer_list<const char*> Shown, Gone;
    };
    // Only modes 1 and 0 are set from this table. A column missing from a class's two lists keeps
    // the mode it already had, and a class missing from the table changes nothing.
    static const TModes kModes[] = {
        {"2",
         {"en_profit_ratio", "c_yield_ratio_type", "l_hg_days", "l_settle_speed", "c_second_settle_type",
          "l_second_settle_date", "en_fullprice", "en_fullbalance"},
         {"c_exceed_flag", "c_fund_bonus_type", "vc_issuer_name"}},
        {"D",
         {"en_fullprice", "en_fullbalance"},
         {"en_profit_ratio", "c_yield_ratio_type", "l_hg_days", "l_settle_speed", "c_second_settle_type",
          "l_second_settle_date", "c_exceed_flag", "c_fund_bonus_type", "vc_issuer_name"}},
        {"A",
         {"c_exceed_flag", "c_fund_bonus_type"},
         {"en_profit_ratio", "c_yield_ratio_type", "l_hg_days", "l_settle_speed", "c_second_settle_type",
          "l_second_settle_date", "vc_issuer_name", "en_fullprice", "en_fullbalance", "l_trade_rival_no",
          "c_first_settle_type", "l_first_settle_date", "EN_TOTALDEAL_RATIO", "UNDODEALAMOUNT"}},
    };
    for (const TModes& m : kModes) {
        if (BusinClass != QLatin1String(m.Class))
            continue;
        for (const char* f : m.Shown)
            SetFieldDisplayMode(Grid, QLatin1String(f), 1);
        for (const char* f : m.Gone)
            SetFieldDisplayMode(Grid, QLatin1String(f), 0);
    }
    // One settlement only: its way and day go without "first".
    if (BusinClass == QLatin1String("D") || BusinClass == QLatin1String("A")) {
        // The cast is unchecked, so the grid must carry a TKwDataSetModel. The second settlement's
        // columns were hidden above for both of these classes, which is why the remaining pair can
        // go without a number.
        auto* model = static_cast<TKwDataSetModel*>(Grid->model());
        model->SetFieldTitle(QStringLiteral("c_first_settle_type"), QStringLiteral("结算方式"));
        model->SetFieldTitle(QStringLiteral("l_first_settle_date"), QStringLiteral("交割日期"));
    }
}

}  // namespace

// Builds the status part of the query's condition, starting with "and" so that it can follow other
// conditions. With no box ticked it keeps status '1' only. Modify counts as a tick but adds no
// term: alone it gives an empty string, which means no status restriction.
QString BuildBankStatusCondition(const TBankStatusBoxes& b)
{
    const bool any = b.Modify || b.UnDeal || b.EntrustCompleted || b.DealCompleted || b.Canceled || b.Confused;
    if (!any)
        return QStringLiteral("   and t.c_instruction_status in ('1')");
    QString s;
    if (b.UnDeal)
        s += QStringLiteral("or (C_DEAL_EXECUTE_STATUS = '1')");
    if (b.EntrustCompleted)
        s += QStringLiteral("or (C_DEAL_EXECUTE_STATUS='2')");
    if (b.DealCompleted)
        s += QStringLiteral("or (C_DEAL_EXECUTE_STATUS='3')");
    if (!s.isEmpty()) {
        // Each term starts with "or", so the first two characters go. UnDeal alone leaves "
        // (C_DEAL_EXECUTE_STATUS = '1')".
        s = s.mid(2);
        // A lower-case "or" is still there only when two or more execution boxes are ticked, as
        // the field names are in capitals. The brackets are then needed because "and" binds
        // tighter than "or": without them the '3' exclusion would apply to the last term alone.
        if (s.contains(QLatin1String("or")))
            s = QLatin1Char('(') + s + QLatin1Char(')');
        s = QStringLiteral(" (") + s + QStringLiteral(" and  (C_INSTRUCTION_STATUS<>'3') )");
    }
    // Joined outside the group that excludes status '3', so cancelled rows can come back in.
    // UnDeal with Canceled reads, in short: and ((execute = '1' and instruction <> '3') or
    // instruction = '3').
    if (b.Canceled)
        s += s.isEmpty() ? QStringLiteral("  (C_INSTRUCTION_STATUS='3')") : QStringLiteral(" or (C_INSTRUCTION_STATUS='3')");
    if (b.Confused)
        s += s.isEmpty() ? QStringLiteral(" (C_INSTRUCTION_STATUS='5')") : QStringLiteral(" or (C_INSTRUCTION_STATUS='5')");
    return s.isEmpty() ? QString() : QStringLiteral("and (") + s + QLatin1Char(')');
}

// Needs instruction status "1" and an execution status other than "3", the value the
// completed-deals box filters on. Empty texts, as RowText gives for a row that doesn't exist,
// yield false.
bool CanCancelInstr(const QString& InstructionStatus, const QString& DealExecuteStatus)
{
    return InstructionStatus == QLatin1String("1") && DealExecuteStatus != QLatin1String("3");
}

// Adds to the counts instead of setting them, because btnCancelClick may already have counted
// failures for rows that never reached the service.
void CollectCancelReply(const instructions::TBatchOutputDirect& Reply, TCancelReport& Report)
{
    Report.Warnings += Reply.Totals.l_warn_count;
    Report.Failures += Reply.Totals.l_failed_count;
    // Only rows with a real instruction number and no temporary number are listed, as number,
    // modification index and message: "1024|2|text". The '|' separates the columns of the error
    // list.
    for (const instructions::OUT_DAILYRECODE& r : Reply.Rows)
        if (r.l_daily_instruction_no > 0 && r.l_temp_no == 0)
            Report.Lines << QString::number(r.l_daily_instruction_no) + QLatin1Char('|') +
                                QString::number(r.l_index_daily_modify) + QLatin1Char('|') + r.vc_service_msg;
    // Taken from the first reply row even if the loop above skipped it. It is the text shown when
    // a single instruction was cancelled.
    if (!Reply.Rows.empty())
        Report.FirstMessage = Reply.Rows.front().vc_service_msg;
}

// Words the result for S selected, W warned and F failed instructions; warned ones count as
// successes. With S=5: F=5 is a total failure; W=1, F=2 gives 3 succeeded including 1 warned; W=0,
// F=2 gives 3 succeeded; W=2, F=0 is full success with 2 warnings. The last case assumes W is
// above 0, as the caller reports a result without warnings or failures by itself.
QString CancelReportSubtitle(const QString& Op, int S, int W, int F)
{
    const QString br = QStringLiteral("\r\n\r\n");
    if (F == S)
        return Op + QStringLiteral("指令全部失败，共 ") + QString::number(S) + QStringLiteral(" 条指令");
    if (F > 0 && W > 0)
        return Op + QStringLiteral("指令部分成功") + br + QStringLiteral("其中成功 (含警告") + QString::number(W) +
               QStringLiteral("条) ") + QString::number(S - F) + QStringLiteral(" 条指令，失败 ") + QString::number(F) +
               QStringLiteral(" 条指令。");
    if (F > 0)
        return Op + QStringLiteral("指令部分成功") + br + QStringLiteral("其中成功 ") + QString::number(S - F) +
               QStringLiteral(" 条指令，失败 ") + QString::number(F) + QStringLiteral(" 条指令。");
    return Op + QStringLiteral("指令全部成功") + br + QStringLiteral("其中 ") + QString::number(W) +
           QStringLiteral(" 条指令有警告信息。");
}

TfrmBankInstrMgntQuery* CreateBankInstrMgntQuery(QWidget* Owner, const QString& BusinClass)
{
    return new TfrmBankInstrMgntQuery(Owner, BusinClass);
}

TfrmBankInstrMgntQuery::TfrmBankInstrMgntQuery(QWidget* Owner, const QString& BusinClass)
    : TKwForm(Owner), FBusinClass(BusinClass)
{
    setupUi();
    // Kept as text and searched in showEvent for this form's business class, to decide whether the
    // approval tab appears.
    FApproveClasses = GetSysParameterText(70010, QString());
}

TfrmBankInstrMgntQuery::~TfrmBankInstrMgntQuery()
{
    // Set before anything is torn down, so that a selection change on the way out returns at once
    // from dbgdInstrInfoCellClick.
    FClosing = true;
    // An exception leaving a destructor would end the program, so a layout that can't be written
    // is only logged.
    try {
        if (HasLayouts(FBusinClass))
            SaveGridLayout(dbgdInstrInfo, LayoutFile(FBusinClass), GridKey(FBusinClass, QStringLiteral("dbgdInstrInfo")));
        for (const auto& [grid, key] : DetailLayouts())
            SaveDetailLayout(grid);
        // The stored ticks are loaded on the first show. Saving for a form that was never shown
        // would overwrite them with unticked boxes.
        if (shown_)
            SaveFilterStates();
    } catch (const std::exception& e) {
        WriteDebugLog(QString::fromUtf8(e.what()));
    }
    // Comes after the layouts are saved, because closing the query takes the grid's columns away.
    kwqryInstrInfo->Close();
}

// Pairs each detail grid of this class with its storage key, and is the one list that saving,
// restoring and key lookup share. A grid added here is covered by all three; one left out keeps no
// layout. The main list is not included, since its layout is handled separately.
std::vector<std::pair<QTableView*, QString>> TfrmBankInstrMgntQuery::DetailLayouts() const
{
    std::vector<std::pair<QTableView*, QString>> out;
    if (!HasLayouts(FBusinClass))
        return out;
    const auto add = [&](QTableView* Grid, const char* Key) {
        out.emplace_back(Grid, GridKey(FBusinClass, QLatin1String(Key)));
    };
    add(dbgdStocks, "dbgdStocks");
    add(dbgdRisk, "dbgdRisk");
    add(dbgdInstrFlow, "dbgdInstrFlow");
    add(dbgApproveFlow, "dbgApproveFlow");
    if (FBusinClass == QLatin1String("2")) {
        add(dbgdDeal, "dbgdDeal");
        add(dbgdMortagage, "dbgdMortagage");
    } else {
        // the off-exchange deals keep the bank deals' key
        add(dbgrdhOutDeal, "dbgdDeal");
    }
    if (FBusinClass == QLatin1String("A"))
        add(dbgrdhOutEntrust, "dbgrdhOutEntrust");
    return out;
}

QString TfrmBankInstrMgntQuery::DetailLayoutKey(const QTableView* Grid) const
{
    for (const auto& [grid, key] : DetailLayouts())
        if (grid == Grid)
            return key;
    // An empty key marks a grid without a stored layout, and both SaveDetailLayout and
    // RestoreDetailLayout then do nothing.
    return QString();
}

void TfrmBankInstrMgntQuery::SaveDetailLayout(QTableView* Grid) const
{
    const QString key = DetailLayoutKey(Grid);
    // A closed grid has no columns: its layout stays as last written.
    if (!key.isEmpty() && Grid->horizontalHeader()->count() > 0)
        SaveGridLayout(Grid, LayoutFile(FBusinClass), key);
}

void TfrmBankInstrMgntQuery::RestoreDetailLayout(QTableView* Grid) const
{
    const QString key = DetailLayoutKey(Grid);
    if (!key.isEmpty())
        RestoreGridLayout(Grid, LayoutFile(FBusinClass), key);
}

void TfrmBankInstrMgntQuery::setupUi()
{
    setObjectName(QStringLiteral("frmBankInstrMgntQuery"));
    SetCaption(QStringLiteral("指令管理"));
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);

    auto* top = new QWidget(Client());
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(4, 2, 4, 2);
    auto* pnlbtn = new QWidget(top);
    pnlbtn->setObjectName(QStringLiteral("pnlbtn"));
    auto* btnRow = new QHBoxLayout(pnlbtn);
    btnRow->setContentsMargins(0, 0, 0, 0);
    auto* pnlqp = new QWidget(top);
    pnlqp->setObjectName(QStringLiteral("pnlqp"));
    auto* qpRow = new QHBoxLayout(pnlqp);
    qpRow->setContentsMargins(0, 0, 0, 0);
    const auto button = [](QWidget* Parent, QHBoxLayout* Row, const char* Name, const char* Text) {
        auto* b = new QPushButton(QString::fromUtf8(Text), Parent);
        b->setObjectName(QLatin1String(Name));
        Row->addWidget(b);
        return b;
    };
    btnCancel = button(pnlbtn, btnRow, "btnCancel", "撤销");
    btnModify = button(pnlbtn, btnRow, "btnModify", "修改");
    btnSetColor = button(pnlbtn, btnRow, "btnSetColor", "颜色设置");
    btnParam = button(pnlbtn, btnRow, "btnParam", "参数设置");
    // Created but hidden, and no click handler is connected to them in this method.
    for (QPushButton* b : {btnModify, btnSetColor, btnParam})
        b->hide();
    btnSelectFields = button(pnlqp, qpRow, "btnSelectFields", "字段选择");
    btnExport = button(pnlqp, qpRow, "btnExport", "导出");
    btnPrintPreview = button(pnlqp, qpRow, "btnPrintPreview", "打印");
    btnQuery = button(pnlqp, qpRow, "btnQuery", "查询");
    btnAdvQuery = button(pnlqp, qpRow, "btnAdvQuery", "高级查询");
    topRow->addWidget(pnlbtn);
    topRow->addStretch();
    topRow->addWidget(pnlqp);
    outer->addWidget(top);

    auto* splitter = new QSplitter(Qt::Vertical, Client());
    splitter->setObjectName(QStringLiteral("splitter"));
    auto* upper = new QWidget(splitter);
    auto* upperCol = new QVBoxLayout(upper);
    upperCol->setContentsMargins(0, 0, 0, 0);

    kwqryInstrInfo = new TKWQuery(this);
    kwqryInstrInfo->setObjectName(QStringLiteral("kwqryInstrInfo"));
    kwqryInstrInfo->SetQueryName(QStringLiteral("BankInstrMgnt001"));
    dsInstrInfo = new TDataGridModel(kwqryInstrInfo, this);
    auto* gridHost = new QWidget(upper);
    dbgdInstrInfo = MakeDataGrid(gridHost, QStringLiteral("dbgdInstrInfo"),
                                 {.model = dsInstrInfo,
                                  .selection = QAbstractItemView::ExtendedSelection,
                                  .rowHeader = true,
                                  .rowHeight = 20,
                                  .fill = true});
    dbgdInstrInfo->setSortingEnabled(true);
    dbgdInstrInfo->setAlternatingRowColors(true);
    upperCol->addWidget(gridHost, 1);

    auto* pnlInstrOption = new QWidget(upper);
    pnlInstrOption->setObjectName(QStringLiteral("pnlInstrOption"));
    auto* optRow = new QHBoxLayout(pnlInstrOption);
    optRow->setContentsMargins(4, 0, 4, 0);
    // The handler listens to clicked, which Qt sends for the user's action but not for setChecked.
    // That is why LoadFilterStates has to refresh the list itself after restoring a tick.
    const auto box = [&](const char* Name, const char* Text) {
        auto* c = new TKwCheckBox(QString::fromUtf8(Text), pnlInstrOption);
        c->setObjectName(QLatin1String(Name));
        optRow->addWidget(c);
        // Every box refreshes the list and the current instruction alike.
        connect(c, &QAbstractButton::clicked, this, [this] { RefreshCurrent(); });
        return c;
    };
    chkModify = box("chkModify", "显示已修改");
    // Hidden, yet still read by Boxes and still loaded and saved with the other ticks.
    chkModify->hide();
    chkListUnDeal = box("chkListUnDeal", "显示未执行");
    chkListEntrustCompleted = box("chkListEntrustCompleted", "显示部分成交");
    chkListDealCompleted = box("chkListDealCompleted", "显示成交完成");
    chkListCanceled = box("chkListCanceled", "显示已撤销");
    chkConfused = box("chkConfused", "显示已拒绝");
    lblOption = new QLabel(QStringLiteral("-->不勾选则默认显示所有非撤销指令"), pnlInstrOption);
    optRow->addWidget(lblOption);
    optRow->addStretch();
    upperCol->addWidget(pnlInstrOption);

    pgcDetail = new TPageControl(splitter);
    pgcDetail->setObjectName(QStringLiteral("pgcDetail"));
    tsInstrDetail = pgcDetail->AddPage(QStringLiteral("指令明细"), QStringLiteral("tsInstrDetail"));
    SetUpDetailPages();
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    outer->addWidget(splitter, 1);

    // The action is a child of the form, which lets a host such as EmbedPage find it and take F5
    // away. In a window of its own the key works wherever the focus is inside the form.
    auto* actRefresh = new QAction(this);
    actRefresh->setObjectName(QStringLiteral("actRefresh"));
    actRefresh->setShortcut(Qt::Key_F5);
    actRefresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actRefresh);
    connect(actRefresh, &QAction::triggered, this, [this] { actRefreshExecute(); });

    connect(btnQuery, &QPushButton::clicked, this, [this] { btnQueryClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(btnAdvQuery, &QPushButton::clicked, this, [this] { btnAdvQueryClick(); });
    connect(btnExport, &QPushButton::clicked, this, [this] { btnExportClick(); });
    connect(btnPrintPreview, &QPushButton::clicked, this, [this] { btnPrintPreviewClick(); });
    connect(btnSelectFields, &QPushButton::clicked, this, [this] { ShowColumnChooser(dbgdInstrInfo, true, false); });
    connect(dbgdInstrInfo, &QAbstractItemView::clicked, this, [this] { dbgdInstrInfoCellClick(); });
    // Both signals are needed: clicked covers a click on a row already selected, selectionChanged
    // covers the keyboard and changes made in code. The selection model belongs to the model set
    // earlier; a later setModel on the grid would replace it and lose this connection.
    connect(dbgdInstrInfo->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { dbgdInstrInfoCellClick(); });
}

void TfrmBankInstrMgntQuery::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    // The one-time setup runs on the first show requested by the program, not when the window
    // system restores the window.
    if (shown_ || e->spontaneous())
        return;
    shown_ = true;
    pgcDetail->SetActivePage(tsInstrDetail);
    // The approval steps only for a class whose instructions wait for approval (70010).
    pgcDetail->setTabVisible(pgcDetail->indexOf(tsApproveFlow), FApproveClasses.contains(FBusinClass));
    if (HasLayouts(FBusinClass))
        RestoreGridLayout(dbgdInstrInfo, LayoutFile(FBusinClass), GridKey(FBusinClass, QStringLiteral("dbgdInstrInfo")));
    // Last, because it may query at once. With no stored tick nothing is opened here, and the list
    // stays closed until a host or the user asks for a refresh.
    LoadFilterStates();
}

// Reads the ticks back from the section and keys that SaveFilterStates writes, so the two tables
// must stay the same. A value that was never stored counts as "0", unticked.
void TfrmBankInstrMgntQuery::LoadFilterStates()
{
    const QString section = QString(kSectionPrefix) + FBusinClass;
    const std::pair<TKwCheckBox*, const char*> keys[] = {{chkModify, "FbModified"},
                                                         {chkListUnDeal, "FbUnDeal"},
                                                         {chkListEntrustCompleted, "FbEntrustCompleted"},
                                                         {chkListDealCompleted, "FbDealCompleted"},
                                                         {chkListCanceled, "FbCanceled"},
                                                         {chkConfused, "FbConfused"}};
    for (const auto& [box, key] : keys) {
        QString value;
        ReadMainLayoutValue(section, QLatin1String(key), QStringLiteral("0"), value);
        // A restored tick acts as the user's click: the list follows it at once.
        if (value == QLatin1String("1")) {
            box->setChecked(true);
            RefreshCurrent();
        }
    }
}

void TfrmBankInstrMgntQuery::SaveFilterStates()
{
    const QString section = QString(kSectionPrefix) + FBusinClass;
    const std::pair<TKwCheckBox*, const char*> keys[] = {{chkModify, "FbModified"},
                                                         {chkListUnDeal, "FbUnDeal"},
                                                         {chkListEntrustCompleted, "FbEntrustCompleted"},
                                                         {chkListDealCompleted, "FbDealCompleted"},
                                                         {chkListCanceled, "FbCanceled"},
                                                         {chkConfused, "FbConfused"}};
    for (const auto& [box, key] : keys)
        WriteMainLayoutValue(section, QLatin1String(key), box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

TBankStatusBoxes TfrmBankInstrMgntQuery::Boxes() const
{
    TBankStatusBoxes b;
    b.Modify = chkModify->isChecked();
    b.UnDeal = chkListUnDeal->isChecked();
    b.EntrustCompleted = chkListEntrustCompleted->isChecked();
    b.DealCompleted = chkListDealCompleted->isChecked();
    b.Canceled = chkListCanceled->isChecked();
    b.Confused = chkConfused->isChecked();
    return b;
}

// The second call is made explicitly because an empty result selects no row, and the cancel button
// and the detail pages must still be reset.
void TfrmBankInstrMgntQuery::RefreshCurrent()
{
    RefreshInstrInfo();
    dbgdInstrInfoCellClick();
}

// The check also keeps a timer or another window from being mistaken for the user: the form's
// window has to be the active one.
void TfrmBankInstrMgntQuery::actRefreshExecute()
{
    // Only while no dialog sits over the desk.
    if (QApplication::activeModalWidget() || !window()->isActiveWindow())
        return;
    RefreshCurrent();
}

// Gives an empty text for an unknown field or a row out of range, so callers may pass -1 without
// checking. Such a text turns into 0 when converted to a number.
QString TfrmBankInstrMgntQuery::RowText(int Row, const char* Field) const
{
    TKwField* f = kwqryInstrInfo->FindField(QLatin1String(Field));
    return f && Row >= 0 && Row < kwqryInstrInfo->RecordCount() ? kwqryInstrInfo->TextAt(Row, f->Index()).trimmed()
                                                                : QString();
}

// Remembers the operator's place by instruction keys, not row numbers, then closes the query, sets
// its new conditions, opens it and looks the keys up again. Row numbers can't be trusted across a
// reopening because rows may have come, gone or moved.
void TfrmBankInstrMgntQuery::RefreshInstrInfo()
{
    // The row shown on top and how far below it the current one lies, by their keys.
    QString topKey, currentKey;
    int offset = 0;
    if (kwqryInstrInfo->Active() && !kwqryInstrInfo->IsEmpty()) {
        // rowAt returns -1 when no row lies at the top edge; row 0 is used then.
        const int topRow = std::max(0, dbgdInstrInfo->rowAt(0));
        const int current = dbgdInstrInfo->currentIndex().isValid() ? dbgdInstrInfo->currentIndex().row() : topRow;
        topKey = RowText(topRow, "l_daily_instruction_no") + QLatin1Char('|') + RowText(topRow, "l_index_daily_modify");
        currentKey = RowText(current, "l_daily_instruction_no") + QLatin1Char('|') +
                     RowText(current, "l_index_daily_modify");
        // With row 10 on top and row 14 current the offset is 4. It is negative when the current
        // row has been scrolled out above the top.
        offset = current - topRow;
    }
    // Closes each name=value part. A control character is used because the conditions themselves
    // contain spaces, quotes, commas and equal signs.
    const QChar end(1);
    QString parts = QStringLiteral("busin_class=") + FBusinClass + end;
    parts += QStringLiteral("Status=") + BuildBankStatusCondition(Boxes()) + end;
    parts += QStringLiteral("CondList=") + GetAdvCondition() + end;
    // The history services read the history tables in place of the day's.
    const bool his = FHistory;

    // The helper below pairs this with EndUpdate on each way out, including the early return for
    // an empty list and an exception. It therefore ends the update only after the row has been
    // selected again.
    kwqryInstrInfo->BeginUpdate();
    struct TEnd {
        TKWQuery* q;
        ~TEnd() { q->EndUpdate(); }
    } endUpdate{kwqryInstrInfo};
    // The table choice and the condition are changed while the query is closed, and Open then runs
    // with both.
    kwqryInstrInfo->Close();
    kwqryInstrInfo->SetQueryHis(his);
    kwqryInstrInfo->SetQueryCondition(parts);
    WriteDebugLog(QStringLiteral("[RefreshInstrInfo]指令管理汇总") + parts);
    kwqryInstrInfo->Open();
    // Done once per form. An opening that fails leaves columnsSet_ false, so the setup is tried
    // again at the next refresh.
    if (!columnsSet_ && kwqryInstrInfo->Active()) {
        // The columns exist once the list has opened; the operator's layout then goes over them.
        columnsSet_ = true;
        SetUpInstrListColumns(static_cast<TDataGridModel*>(dsInstrInfo), dbgdInstrInfo);
        // Order matters: general columns first, then the class's modes, then the operator's stored
        // layout, since each step changes what the one before has set.
        ApplyBusinClassColumns(dbgdInstrInfo, FBusinClass);
        if (HasLayouts(FBusinClass))
            RestoreGridLayout(dbgdInstrInfo, LayoutFile(FBusinClass), GridKey(FBusinClass, QStringLiteral("dbgdInstrInfo")));
    }

    // Searches the reopened list from the top and gives -1 when the instruction is no longer in
    // it.
    const auto rowOf = [this](const QString& Key) {
        for (int r = 0; r < kwqryInstrInfo->RecordCount(); ++r)
            if (RowText(r, "l_daily_instruction_no") + QLatin1Char('|') + RowText(r, "l_index_daily_modify") == Key)
                return r;
        return -1;
    };
    dbgdInstrInfo->clearSelection();
    if (kwqryInstrInfo->IsEmpty())
        return;
    // Say the old top row was 10 with offset 4, and its key is now at row 12: the candidate is 12
    // + 4 = 16. If the current instruction is at 16 too, or is gone, 16 is taken and the scroll
    // position is kept.
    int topRow = topKey.isEmpty() ? -1 : rowOf(topKey);
    int row = topRow >= 0 ? topRow + offset : -1;
    // If the current instruction turns up elsewhere, say at 17, it wins over the scroll position
    // and topRow is dropped. The same happens when the old top row is gone or the candidate lies
    // past the end. With neither key found, the first row is taken.
    if (row < 0 || row >= kwqryInstrInfo->RecordCount() || (rowOf(currentKey) >= 0 && rowOf(currentKey) != row)) {
        row = currentKey.isEmpty() ? -1 : rowOf(currentKey);
        topRow = -1;
    }
    if (row < 0)
        row = 0;
    const QModelIndex at = dsInstrInfo->index(row, 0);
    dbgdInstrInfo->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Passing a row number as the scroll value relies on the grid scrolling by whole rows, not by
    // pixels.
    if (topRow >= 0)
        dbgdInstrInfo->verticalScrollBar()->setValue(topRow);
    else
        dbgdInstrInfo->scrollTo(at);
}

// Sorted because Qt returns selected rows in no promised order, and btnCancelClick takes the first
// entry as the topmost row.
QList<int> TfrmBankInstrMgntQuery::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& i : dbgdInstrInfo->selectionModel()->selectedRows())
        rows << i.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Answers only for a selection of two or more rows; a single row is judged by the caller. One
// cancellable row among them is enough.
bool TfrmBankInstrMgntQuery::HasCancelableSelection() const
{
    const QList<int> rows = SelectedRows();
    if (rows.size() <= 1)
        return false;
    return std::any_of(rows.begin(), rows.end(), [this](int r) {
        return CanCancelInstr(RowText(r, "c_instruction_status"), RowText(r, "c_deal_execute_status"));
    });
}

void TfrmBankInstrMgntQuery::dbgdInstrInfoCellClick()
{
    if (FClosing || !kwqryInstrInfo->Active())
        return;
    // With no instruction to show, the tabs tied to the business class are hidden, and the detail
    // fields and grids are emptied so that nothing of the previous instruction stays visible.
    if (kwqryInstrInfo->IsEmpty()) {
        btnCancel->setEnabled(false);
        const auto tab = [this](TTabSheet* Page) { pgcDetail->setTabVisible(pgcDetail->indexOf(Page), false); };
        tab(tsInstrMortagage);
        if (FBusinClass == QLatin1String("2")) {
            tab(tsOutReal);
            tab(tbsOutEntrust);
        } else if (FBusinClass == QLatin1String("D")) {
            tab(tsInstrDeal);
            tab(tbsOutEntrust);
        } else if (FBusinClass == QLatin1String("A")) {
            tab(tsInstrDeal);
        }
        ClearInstrDetail();
        CloseDetails();
        return;
    }
    // Several rows enable the button if at least one can be cancelled. Otherwise the current row
    // decides, even when nothing is selected; a current row of -1 gives empty texts and disables
    // the button.
    if (SelectedRows().size() >= 2) {
        btnCancel->setEnabled(HasCancelableSelection());
    } else {
        const int row = CurrentRow();
        btnCancel->setEnabled(CanCancelInstr(RowText(row, "c_instruction_status"), RowText(row, "c_deal_execute_status")));
    }
    RefreshDetailPages();
}

// Sends one packet for the whole selection. False means that the call itself failed, with the text
// in Failure. Instructions refused one by one still give true and are found in Result, so the
// caller has to read its totals. Count must match the number of cancellations packed in Inner.
bool TfrmBankInstrMgntQuery::CallBatchCancel(int Count, const QByteArray& Inner, instructions::TBatchOutputDirect& Result,
                                             QString& Failure)
{
    instructions::IN_BATCH_DIRECT header;
    header.l_instr_count = Count;
    header.c_batch_type = QStringLiteral("1");
    instructions::IN_BATCH_CANCEL cancels;
    cancels.Cancel = Inner;
    TBiz2Packer p;
    p.BeginPack();
    // The fields of both records are declared before the first value is packed, and both loops
    // take the records in the same order, so that each value lands under its own field.
    for (const TInterfaceRecord* r : std::initializer_list<const TInterfaceRecord*>{&header, &cancels})
        PackObjectFields(r, &p, 12);
    for (const TInterfaceRecord* r : std::initializer_list<const TInterfaceRecord*>{&header, &cancels})
        PackObjectValues(r, &p);
    p.EndPack();
    WriteDebugLog(QStringLiteral("撤销之前："));
    const std::int64_t start = instructions::GetPerfCounter();
    TBiz2Unpacker reply;
    // the batch's totals and rows carry their own codes, which the result reader takes
    if (CallRowsService(QStringLiteral("bch_dlycncl"), p, reply, Failure) != 0) {
        WriteDebugLog(QStringLiteral("服务已调完，但是失败"));
        return false;
    }
    WriteDebugLog(QStringLiteral("服务bch_dlycncl调用结束，耗时") + QString::number(instructions::GetElapsedMs(-1, start)) +
                  QStringLiteral("毫秒"));
    const std::int64_t parse = instructions::GetPerfCounter();
    WriteDebugLog(QStringLiteral("解析bch_dlycncl返回串开始"));
    // Cleared first, so totals and rows from an earlier use of the object can't mix with this
    // reply.
    Result = instructions::TBatchOutputDirect();
    instructions::ParseBatchDirectResult(reply, Result);
    WriteDebugLog(QStringLiteral("解析bch_dlycncl返回串结束，耗时") +
                  QString::number(instructions::GetElapsedMs(-1, parse)) + QStringLiteral("毫秒"));
    return true;
}

void TfrmBankInstrMgntQuery::btnCancelClick()
{
    if (!kwqryInstrInfo->Active() || kwqryInstrInfo->IsEmpty() || !isVisible() || !isEnabled())
        return;
    if (SelectedRows().isEmpty()) {
        ShowInfoBox(QStringLiteral("没有被选中的指令"), QStringLiteral("提示"));
        return;
    }
    FOperation = QStringLiteral("撤销");
    // System parameter 10202 chooses the confirmation: "1", also the default, asks yes or no and
    // sends an empty reason; "2" opens the reason dialog with the reason optional; any other value
    // opens it with the reason required.
    const QString mode = GetSysParameterText(10202, QStringLiteral("1")).trimmed();
    if (mode == QLatin1String("1")) {
        FCancelReason.clear();
        if (!ShowYesNoBox(1, QStringLiteral("确定") + FOperation + QStringLiteral("吗?"), QStringLiteral("提示")))
            return;
    } else {
        FCancelReason.clear();
        TfrmReasonDlg dlg(this);
        dlg.SetCaption(QStringLiteral("确定") + FOperation + QStringLiteral("吗?"));
        dlg.SetLabel(FOperation + QStringLiteral("原因:"));
        dlg.Section = QStringLiteral("Instruction_Direct");
        dlg.Prefix = QStringLiteral("CancelReason");
        dlg.CountKey = QStringLiteral("CancelReasonCount");
        dlg.ReasonOptional = mode == QLatin1String("2");
        if (dlg.exec() != QDialog::Accepted)
            return;
        FCancelReason = dlg.cboReason->currentText();
    }
    // Read again because the dialogs run their own event loop, during which the list and its
    // selection may have changed.
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty()) {
        ShowInfoBox(QStringLiteral("没有被选中的指令"), QStringLiteral("提示"));
        return;
    }
    QString op;
    GetOperatorNo(op);
    bool isNumber = false;
    const int canceller = op.trimmed().toInt(&isNumber);
    TCancelReport report;
    instructions::TInBatchInstrCancel batch;
    // Rows are not filtered with CanCancelInstr here, so a mixed selection is sent whole, except
    // for rows whose status can't be loaded. The walk goes from the bottom up, and the batch holds
    // the instructions in that order.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        const int r = *it;
        std::vector<QStringList> status;
        instructions::LoadInstrStatusRow(RowText(r, "l_daily_instruction_no"), RowText(r, "l_index_daily_modify"),
                                         RowText(r, "c_market_no"), status, RowText(r, "c_entrust_direction"));
        // Counted as a failure but kept out of the batch, so the totals still add up to the number
        // of selected rows.
        if (status.empty()) {
            ++report.Failures;
            continue;
        }
        instructions::IN_DAILYCANCEL c;
        c.l_daily_instruction_no = RowText(r, "l_daily_instruction_no").toInt();
        c.l_index_daily_modify = RowText(r, "l_index_daily_modify").toInt();
        // An operator number that isn't numeric is sent as 0.
        c.l_cancel_operator = isNumber ? canceller : 0;
        c.vc_cancel_reason = FCancelReason;
        batch.Add(c);
    }
    // Walking the selection leaves the first selected row current.
    dbgdInstrInfo->selectionModel()->setCurrentIndex(dsInstrInfo->index(rows.front(), 0), QItemSelectionModel::NoUpdate);
    // Skipped when no row's status could be loaded; the failures counted so far are then reported
    // without calling the service.
    if (!batch.Cancels.empty()) {
        TBiz2Packer inner;
        batch.Pack(inner);
        // Copied together with its length, so zero bytes inside the packed data are kept.
        const QByteArray bytes(inner.GetBuffer(), inner.GetLength());
        instructions::TBatchOutputDirect reply;
        QString failure;
        // When the call fails as a whole, one message is shown and the list is not queried again.
        if (!CallBatchCancel(int(batch.Cancels.size()), bytes, reply, failure)) {
            ShowMessageBox(FOperation + QStringLiteral("指令失败：+") + failure, QStringLiteral("提示"));
            return;
        }
        CollectCancelReply(reply, report);
    }
    // Counts the selected rows, not the ones sent. With 3 selected, 1 without a status and 1
    // refused by the service, Failures is 2 and the subtitle reports 1 success.
    const int s = int(rows.size());
    // A single instruction shows its own message for a warning or a failure. Plain success shows
    // no box, and the refreshed list is the only sign of it.
    if (s == 1) {
        if (report.Warnings == 1)
            ShowMessageBox(report.FirstMessage, QStringLiteral("提示"));
        else if (report.Failures == 1)
            ShowErrorBox(report.FirstMessage);
    } else if (report.Failures == 0 && report.Warnings == 0) {
        ShowMessageBox(FOperation + QStringLiteral("指令成功，共 ") + QString::number(s) + QStringLiteral(" 条指令"),
                       QStringLiteral("提示"));
    } else {
        // The three column heads match the three parts CollectCancelReply joins with '|', so a
        // change to one needs the same change to the other.
        ShowErrorList(CancelReportSubtitle(FOperation, s, report.Warnings, report.Failures),
                      QStringLiteral("指令序号|80^修改序号|80^错误信息|400"), report.Lines, 400, false);
    }
    // Keeps the operator near the instructions just handled, since the first selected row was made
    // current above and is looked up by key.
    RefreshInstrInfo();
}

// Asked at each refresh, so a status box or F5 also keeps the advanced condition. It is empty
// until the dialog has been created.
QString TfrmBankInstrMgntQuery::GetAdvCondition() const
{
    return FAdvQuery ? FAdvQuery->Condition() : QString();
}

void TfrmBankInstrMgntQuery::btnAdvQueryClick()
{
    // Created once and kept, because GetAdvCondition reads the condition from this same object on
    // later refreshes.
    if (!FAdvQuery)
        FAdvQuery = new TfrmBankInstrMgntAdvQuery(this, FBusinClass);
    // Leaving the dialog without accepting returns before FHistory changes, so the list goes on
    // reading the same tables.
    if (FAdvQuery->exec() != QDialog::Accepted)
        return;
    // The date only chooses the tables.
    FHistory = FAdvQuery->PickedDate() != orders::GetServerDateNum();
    btnQueryClick();
}

void TfrmBankInstrMgntQuery::btnExportClick()
{
    QString file;
    TGridExportKind kind = TGridExportKind::Xlsx;
    // Nothing is written if the choice is cancelled. The file name and the format both come back
    // through the arguments, with Xlsx as the starting format.
    if (ChooseGridExportFile(this, file, kind))
        ExportGridToFile(dbgdInstrInfo, file, kind);
}

void TfrmBankInstrMgntQuery::btnPrintPreviewClick()
{
    TGridPrinter printer(this);
    printer.DBGridEh = dbgdInstrInfo;
    QString op, name;
    // The number has to be fetched first, as the name printed in the footer is looked up by it.
    GetOperatorNo(op);
    GetOperatorName(op, name);
    printer.PageFooterLeftText = {QStringLiteral("打印人:") + name};
    printer.Landscape = true;
    printer.MarginsCm = 0.2;
    // The &[...] marks go to the printer as they stand; this method doesn't fill in page numbers
    // or times.
    printer.PageFooterCenterText = QStringLiteral("第&[Page]页/共&[Pages]页");
    printer.PageFooterRightText = QStringLiteral("打印时间:&[LongDate] &[Time]");
    printer.Preview(this);
}

}  // namespace bank
