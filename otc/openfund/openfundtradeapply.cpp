/*
 * Runs the window in which an operator executes open-fund instructions. QueryInstructions is the
 * hub: it builds the statement, folds merged instructions into one row numbered -1, fills the grid
 * and recomputes the buttons, and the actions return to it to show their effect. Confirming turns
 * rows into text lines carrying a decision, lets a dialog change them, then sends the permitted
 * ones. Merged rows take a separate path that reads their members from the database again.
 * FDetail, FHistory and FCondition are shared state that must be set before the reload reads them.
 */
#include "otc/openfund/openfundtradeapply.h"

#include "bank/frame/dealgrid.h"
#include "bank/instr/instrlinereads.h"
#include "framework/data/common/refnames.h"
#include "framework/data/query/sqlvalue.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridexport.h"
#include "framework/ui/forms/gridprint.h"
#include "framework/ui/forms/kwpublic.h"
#include "framework/ui/forms/syspublic.h"
#include "instructions/engine/fundchecks.h"
#include "instructions/shared/cashlinkage.h"
#include "instructions/shared/sendcmdimplement.h"
#include "framework/ui/forms/dottemplate.h"
#include "orders/posttrade/frmbankparamsetting.h"
#include "framework/ui/forms/printview.h"
#include "orders/posttrade/sqltextview.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/syspublic.h"
#include "framework/ui/business/k5public.h"
#include "otc/openfund/faxdocuments.h"
#include "otc/openfund/multiinstrdlg.h"
#include "otc/openfund/openfundcheck.h"
#include "otc/openfund/openfundqrydlgs.h"
#include "otc/openfund/openfundrules.h"
#include "otc/openfund/otccaptions.h"
#include "otc/openfund/outbusiservices.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <string_view>
#include <utility>

namespace otc {

namespace {

constexpr uint8_t kS = kwfield::ftString;
// Drives both the creation of the grid columns and LayoutColumns, which takes the default
// visibility from here. An entry ending in false starts hidden. The values stay raw codes in the
// query; InstrText turns them into names, so handlers must compare codes and not the captions seen
// on screen.
const TDataGridColumn kColumns[] = {
    {"B_LOCK_FLAG", kS, 0, "锁定"},
    {"L_DAILY_INSTRUCTION_NO", kS, 0, "指令序号"},
    {"L_INDEX_DAILY_MODIFY", kS, 0, "指令修改序号", "", 0, false},
    {"L_BATCH_SERIAL_NO", kS, 0, "指令批号", "", 0, false},
    {"VC_FUND_NAME", kS, 0, "账户名称"},
    {"L_BASECOMBI_ID", kS, 0, "单元名称"},
    {"C_INVEST_TYPE", kS, 0, "投资类型"},
    {"C_MARKET_NO", kS, 0, "交易市场"},
    {"VC_REPORT_CODE", kS, 0, "证券代码"},
    {"VC_STOCK_NAME", kS, 0, "证券名称"},
    {"VC_RISK_COUNTRY", kS, 0, "风险国家/地区", "", 0, false},
    {"C_ENTRUST_DIRECTION", kS, 0, "委托方向"},
    {"L_AMOUNT", kS, 0, "指令数量"},
    {"EN_BALANCE", kS, 0, "指令金额"},
    {"VC_CURRENCY_NO", kS, 0, "币种"},
    {"C_EXCEED_FLAG", kS, 0, "巨额赎回"},
    {"C_FUND_BONUS_TYPE", kS, 0, "分红方式"},
    {"VC_ISSUER_NAME", kS, 0, "基金管理人"},
    {"L_OLD_HOLD_AMOUNT", kS, 0, "持仓数量"},
    {"C_INSTRUCTION_STATUS", kS, 0, "指令状态"},
    {"C_ENTRUST_EXECUTE_STATUS", kS, 0, "执行状态"},
    {"L_DIRECT_OPERATOR", kS, 0, "指令下达人"},
    {"L_OPERATOR_NO", kS, 0, "执行人"},
    {"VC_EXECUTE_EXPLAIN", kS, 0, "交易说明", "", 0, false},
    {"L_BEGIN_TIME", kS, 0, "起始时间"},
    {"L_END_TIME", kS, 0, "终止时间"},
    {"L_DIRECT_DATE", kS, 0, "下达日期"},
    {"L_DIRECT_TIME", kS, 0, "下达时间"},
    {"L_DISPENSE_TIME", kS, 0, "分发时间", "", 0, false},
    {"L_END_DATE", kS, 0, "到期日期"},
    {"VC_OTHER_INTER_CODE", kS, 0, "转入证券代码"},
    {"VC_OTHER_INTER_NAME", kS, 0, "转入证券名称"},
    {"C_CHANNEL_NO", kS, 0, "交易通道"},
};

// The position in this array is the index into edtFund and edtInFund. ShowDetails writes by that
// index, for example 2 for the unit value and 4 and 5 for the account texts, so a caption moved
// here must move there as well.
const char* const kFundFacts[8] = {"收费方式", "赎回交收天数", "单位净值",     "持仓数量",
                                   "开户名称", "交易账号",     "基金投资分类", "风险国家/地区"};

// A check line: fund|combination|message|decision|choice^kind|instruction|modify index.
QString CheckLine(const QString& Fund, const QString& Combi, const QString& Message, const char* Decision,
                  const char* Choice, const char* Kind, const QString& DailyNo, const QString& ModifyIndex)
{
    // Fund 12, combination 345, decision "0", choice "X", kind "0", instruction 7 and modify index
    // 1 give "12|345|message|0|X^0|7|1". Readers cut at '^' first: in part 0 the decision is item
    // 3 and the choice item 4, in part 1 the instruction is item 1 and the modify index item 2.
    // Both separators are therefore reserved and must not occur in Message.
    return Fund + QLatin1Char('|') + Combi + QLatin1Char('|') + Message + QLatin1Char('|') + QLatin1String(Decision) +
           QLatin1Char('|') + QLatin1String(Choice) + QLatin1Char('^') + QLatin1String(Kind) + QLatin1Char('|') + DailyNo +
           QLatin1Char('|') + ModifyIndex;
}

// A merge's numbers hold the line's number as a whole item.
QString InMerge(const QString& Merge, const QString& Number)
{
    // Both arguments are SQL expressions, not values. The commas put round both sides stop partial
    // hits: in "112,13" the number 12 is searched as ",12," within ",112,13," and is not found,
    // while 13 is.
    return QStringLiteral("instr(',' || %1 || ',', ',' || %2 || ',') > 0").arg(Merge, Number);
}

QString Item(const QString& Text, int Index, QChar Sep)
{
    // Indexes count from 0. The trimmed result lets callers compare an item directly with a
    // trimmed grid value.
    return GetDelimitedItem(Text, Index, Sep).trimmed();
}

QString SecurityCurrency(const QString& InterCode)
{
    // The record belongs to the in-memory store, so its currency is decoded into a QString while
    // the reference is still held. A missing store or an unknown security gives an empty text, and
    // the messages then show the figure without a currency.
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks.get() ? stocks->GetStock(InterCode.trimmed()) : nullptr;
    return s ? GbkDecode(s->Currency) : QString();
}

// Re-enables a button when the action ends, however it ends.
struct TButtonHold {
    QPushButton* Button;
    explicit TButtonHold(QPushButton* b) : Button(b) { Button->setEnabled(false); }
    // Enables the button whatever its state was before. The reload that follows an action calls
    // dsInstrDataChange, which then sets the state that fits the current row.
    ~TButtonHold() { Button->setEnabled(true); }
};

QColor StatusColour(const QString& Instruction, const QString& Execute)
{
    // The colours repeat those of the three check boxes under the grid: maroon for executed valid
    // rows, blue for status "2" and red for status "3". An invalid QColor means the row has no
    // colour of its own.
    if (Execute == QLatin1String("3") && Instruction == QLatin1String("1"))
        return QColor(128, 0, 0);
    if (Instruction == QLatin1String("2"))
        return QColor(Qt::blue);
    if (Instruction == QLatin1String("3"))
        return QColor(Qt::red);
    return QColor();
}

}  // namespace

// The order counts. setupUi creates the button that is shown or hidden next, InstructionSql reads
// FCashTransfer and LayoutColumns reads FChannels, so the first query comes last.
TOpenFundTradeApplyForm::TOpenFundTradeApplyForm(QWidget* Owner) : TKwForm(Owner)
{
    setupUi();
    FCashTransfer = GetSysParameterText(60254, QStringLiteral("0")) == QLatin1String("1");
    btnCashTransfer->setVisible(FCashTransfer);
    // Channels are on in two ways: one setting is "1" and the list of securities in 60460 is not
    // blank, or the other setting alone is "1". SendExecution reads the list again and does not
    // look at this flag.
    FChannels = (GetSysParameterText(60448, QStringLiteral("0")) == QLatin1String("1") &&
                 !GetSysParameterText(60460, QString()).trimmed().isEmpty()) ||
                GetSysParameterText(60308, QStringLiteral("0")) == QLatin1String("1");
    QueryInstructions();
}

TOpenFundTradeApplyForm::~TOpenFundTradeApplyForm()
{
    try {
        // A window that was not shown has not loaded its stored layout, and saving then would
        // replace the user's layout with the default one. The catch is needed because an exception
        // leaving a destructor ends the program.
        if (layoutRestored_)
            SaveGridLayout(dbgrdhInstr, QStringLiteral("otcdesk"), QStringLiteral("openfundtradeapply"));
    } catch (const std::exception& e) {
        WriteDebugLog(QString::fromUtf8(e.what()));
    }
}

// Builds the window from top to bottom and then connects it. The query and its model come before
// the grid, and the grid before the selection connections, because each is handed to the next.
void TOpenFundTradeApplyForm::setupUi()
{
    setObjectName(QStringLiteral("OpenFundTradeApplyForm"));
    SetCaption(QStringLiteral("开放式基金执行"));
    auto* col = new QVBoxLayout(Client());
    col->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 2, 4, 2);
    const auto button = [&](QPushButton*& b, const char* Name, const char* Text) {
        b = new QPushButton(QString::fromUtf8(Text), Client());
        b->setObjectName(QLatin1String(Name));
        bar->addWidget(b);
    };
    button(kwbtbtnOk, "kwbtbtnOk", "执行确认");
    button(kwbtnBK, "kwbtnBK", "撤销确认");
    button(Button1, "Button1", "打印交易单");
    button(btnCashTransfer, "btnCashTransfer", "生成划款指令");
    button(kwbtnAjunct, "kwbtnAjunct", "交易附件");
    button(kwbtbtnReason, "kwbtbtnReason", "交易说明");
    button(kwbtnGXCashLinked, "kwbtnGXCashLinked", "通知资金联动");
    bar->addStretch();
    button(btnQuery, "btnQuery", "高级查询");
    button(btnRefresh, "btnRefresh", "查询");
    button(btnPrintPreview, "btnPrintPreview", "打印");
    button(btnExport, "btnExport", "导出");
    button(kwbtbtnParam, "kwbtbtnParam", "参数定制");
    // These buttons are created although hidden, since dsInstrDataChange sets their enabled state
    // along with the others and needs valid pointers.
    for (QPushButton* hidden : {kwbtnAjunct, kwbtbtnReason, kwbtnGXCashLinked})
        hidden->hide();
    col->addLayout(bar);

    auto* middle = new QHBoxLayout;
    kwqryInstr = new TKWQuery(this);
    kwqryInstr->setObjectName(QStringLiteral("kwqryInstr"));
    kwqryInstr->SetSyncReq(true);
    dsInstr = new TDataGridModel(kwqryInstr, this);
    // Text supplies what a cell shows and leaves the stored code untouched. Raw still returns that
    // code, and it is what the handlers test and send.
    dsInstr->Text = [this](int Row, const QString& F, const QString& V) { return InstrText(Row, F, V); };
    dsInstr->Colour = [this](int Row) {
        return StatusColour(dsInstr->Raw(Row, QStringLiteral("c_instruction_status")).trimmed(),
                            dsInstr->Raw(Row, QStringLiteral("c_entrust_execute_status")).trimmed());
    };
    auto* host = new QWidget(Client());
    // Extended selection lets the operator mark several rows for one action. Current row and
    // selected rows can therefore differ, and the handlers use both: the current row for details
    // and merged rows, the selection for batches.
    dbgrdhInstr = MakeDataGrid(host, QStringLiteral("dbgrdhInstr"),
                               {.model = dsInstr,
                                .selection = QAbstractItemView::ExtendedSelection,
                                .rowHeader = true,
                                .rowHeight = 20,
                                .fill = true});
    InstallColumns(dbgrdhInstr, dsInstr, kColumns);
    dbgrdhInstr->setItemDelegate(new TRowColourDelegate(dbgrdhInstr));
    dbgrdhInstr->setSortingEnabled(true);
    middle->addWidget(host, 3);

    auto* side = new QVBoxLayout;
    grpIssuer = new QGroupBox(QStringLiteral("基金管理人信息"), Client());
    grpIssuer->setObjectName(QStringLiteral("grpIssuer"));
    auto* ig = new QGridLayout(grpIssuer);
    const auto edit = [](QWidget* Parent, QGridLayout* Grid, int Row, const QString& Caption, const QString& Name) {
        Grid->addWidget(new QLabel(Caption, Parent), Row, 0);
        auto* e = new QLineEdit(Parent);
        e->setObjectName(Name);
        e->setReadOnly(true);
        Grid->addWidget(e, Row, 1);
        return e;
    };
    edtIssuerName = edit(grpIssuer, ig, 0, QStringLiteral("名称"), QStringLiteral("edtIssuerName"));
    edtLinkman = edit(grpIssuer, ig, 1, QStringLiteral("联系人"), QStringLiteral("edtLinkman"));
    edtPhone = edit(grpIssuer, ig, 2, QStringLiteral("联系电话"), QStringLiteral("edtPhone"));
    edtFax = edit(grpIssuer, ig, 3, QStringLiteral("传真"), QStringLiteral("edtFax"));
    side->addWidget(grpIssuer);
    grp1 = new QGroupBox(QStringLiteral("投资基金信息"), Client());
    grp1->setObjectName(QStringLiteral("grp1"));
    grpFundInfo = new QGroupBox(QStringLiteral("转入基金信息"), Client());
    grpFundInfo->setObjectName(QStringLiteral("grpFundInfo"));
    // The tuple holds each member array as a pointer to its first element, so the assignment in
    // the loop fills edtFund and edtInFund themselves. The prefix and the index make the object
    // names, from edtFund0 to edtFund7.
    for (auto [group, edits, prefix] :
         {std::tuple{grp1, edtFund, "edtFund"}, std::tuple{grpFundInfo, edtInFund, "edtInFund"}}) {
        auto* g = new QGridLayout(group);
        for (int i = 0; i < 8; ++i)
            edits[i] = edit(group, g, i, QString::fromUtf8(kFundFacts[i]), QLatin1String(prefix) + QString::number(i));
        side->addWidget(group);
    }
    // Stays hidden until ShowDetails meets a row with direction "E", the one case that has a
    // second fund to describe.
    grpFundInfo->hide();
    side->addStretch();
    middle->addLayout(side, 1);
    col->addLayout(middle, 1);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(6, 2, 4, 2);
    const auto box = [&](QCheckBox*& b, const char* Name, const char* Text, const char* Colour) {
        b = new QCheckBox(QString::fromUtf8(Text), Client());
        b->setObjectName(QLatin1String(Name));
        b->setStyleSheet(QStringLiteral("color: ") + QLatin1String(Colour));
        bottom->addWidget(b);
    };
    // The colours given here match StatusColour, so each box doubles as the legend for the rows it
    // adds.
    box(chkListEntrustCompleted, "chkListEntrustCompleted", "显示已完成有效指令", "maroon");
    box(chkShowModified, "chkShowModified", "显示已修改指令", "blue");
    box(chkShowCancel, "chkShowCancel", "显示已撤销指令", "red");
    bottom->addStretch();
    col->addLayout(bottom);

    const auto action = [this](const char* Name, const QKeySequence& Key) {
        auto* a = new QAction(this);
        a->setObjectName(QLatin1String(Name));
        a->setShortcut(Key);
        // The shortcut works while the focus is on the form or one of its children. It depends on
        // addAction below, since an action that belongs to no widget does not react to keys.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        return a;
    };
    actshowsql = action("actshowsql", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    actf5 = action("actf5", QKeySequence(Qt::Key_F5));
    // Qt does not carry exceptions through its signal delivery, so one that left a slot could end
    // the program. The wrapper shows its text instead. The handler is copied into the returned
    // closure, which outlives this function.
    const auto guarded = [](auto Handler) {
        return [Handler] {
            try {
                Handler();
            } catch (const std::exception& e) {
                ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
            }
        };
    };
    // The three boxes are part of the statement's status filter, so ticking one needs a new query
    // and not just a repaint.
    for (QAbstractButton* b :
         std::initializer_list<QAbstractButton*>{btnRefresh, chkListEntrustCompleted, chkShowModified, chkShowCancel})
        connect(b, &QAbstractButton::clicked, this, guarded([this] { QueryInstructions(); }));
    connect(actf5, &QAction::triggered, this, guarded([this] { QueryInstructions(); }));
    // Space on the list only: the boxes keep their own.
    N1 = new QAction(dbgrdhInstr);
    N1->setObjectName(QStringLiteral("N1"));
    N1->setShortcut(QKeySequence(Qt::Key_Space));
    // WidgetShortcut limits the key to the grid having the focus. With the wider context used
    // above, Space would be taken from the check boxes and buttons, which need it for themselves.
    N1->setShortcutContext(Qt::WidgetShortcut);
    dbgrdhInstr->addAction(N1);
    connect(N1, &QAction::triggered, this, guarded([this] {
                // On the 锁定 cell Space keeps ticking the box, as on any tick box.
                const QModelIndex cell = dbgrdhInstr->currentIndex();
                if (cell.isValid() && LocksOn() && (dsInstr->flags(cell) & Qt::ItemIsUserCheckable)) {
                    dsInstr->setData(cell, dsInstr->IsTicked(cell.row()) ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
                    return;
                }
                N1Click();
            }));
    connect(btnQuery, &QPushButton::clicked, this, [this] { btnQueryClick(); });
    connect(kwbtbtnParam, &QPushButton::clicked, this, guarded([this] { kwbtbtnParamClick(); }));
    connect(kwbtbtnOk, &QPushButton::clicked, this, guarded([this] { kwbtbtnOkClick(); }));
    connect(kwbtnBK, &QPushButton::clicked, this, guarded([this] { kwbtnBKClick(); }));
    connect(btnCashTransfer, &QPushButton::clicked, this, guarded([this] { btnCashTransferClick(); }));
    dsInstr->TickField = QStringLiteral("B_LOCK_FLAG");
    dsInstr->OnTick = [this](int Row, bool Ticked) {
        // The checks and their boxes run once the click has ended.
        QTimer::singleShot(0, this, [this, Row, Ticked] { kwqryInstrB_LOCK_FLAGChange(Row, Ticked); });
    };
    pmLock = new QMenu(dbgrdhInstr);
    pmLock->setObjectName(QStringLiteral("pmLock"));
    LockAllInstr = pmLock->addAction(QStringLiteral("全部锁定"));
    LockAllInstr->setObjectName(QStringLiteral("LockAllInstr"));
    UnlockAllInstr = pmLock->addAction(QStringLiteral("全部解锁"));
    UnlockAllInstr->setObjectName(QStringLiteral("UnlockAllInstr"));
    pmLock->addSeparator();
    N2MergeEntrust = pmLock->addAction(QStringLiteral("合笔"));
    N2MergeEntrust->setObjectName(QStringLiteral("N2MergeEntrust"));
    N3SplitEntrust = pmLock->addAction(QStringLiteral("拆分"));
    N3SplitEntrust->setObjectName(QStringLiteral("N3SplitEntrust"));
    pmLock->addSeparator();
    kwbtbtnPrint = pmLock->addAction(QStringLiteral("打印申请传真"));
    kwbtbtnPrint->setObjectName(QStringLiteral("kwbtbtnPrint"));
    kwbtbtnPrintCanle = pmLock->addAction(QStringLiteral("打印撤销传真"));
    kwbtbtnPrintCanle->setObjectName(QStringLiteral("kwbtbtnPrintCanle"));
    pmFaxDirect = pmLock->addMenu(QStringLiteral("传真发送方向"));
    pmFaxDirect->setObjectName(QStringLiteral("pmFaxDirect"));
    mnFaxToFund = pmFaxDirect->addAction(QStringLiteral("发送给基金公司"));
    mnFaxToFund->setObjectName(QStringLiteral("mnFaxToFund"));
    mnFaxToBank = pmFaxDirect->addAction(QStringLiteral("发送给托管行"));
    mnFaxToBank->setObjectName(QStringLiteral("mnFaxToBank"));
    // A checkable action toggles itself when clicked, so the two handlers set both marks again to
    // keep exactly one of them on.
    for (QAction* a : {mnFaxToFund, mnFaxToBank})
        a->setCheckable(true);
    mnFaxToFund->setChecked(true);
    connect(kwbtbtnPrint, &QAction::triggered, this, guarded([this] { kwbtbtnPrintClick(); }));
    connect(kwbtbtnPrintCanle, &QAction::triggered, this, guarded([this] { kwbtbtnPrintCanleClick(); }));
    connect(mnFaxToFund, &QAction::triggered, this, [this] { mnFaxToFundClick(); });
    connect(mnFaxToBank, &QAction::triggered, this, [this] { mnFaxBankClick(); });
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(kwbtnGXCashLinked, &QPushButton::clicked, this, guarded([this] { kwbtnGXCashLinkedClick(); }));
    dbgrdhInstr->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dbgrdhInstr, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
        // Visibility is decided at each opening of the menu, through the same test that guards the
        // lock column, so menu and column agree. The position arrives in viewport coordinates,
        // hence the mapping through the viewport.
        LockAllInstr->setVisible(LocksOn());
        UnlockAllInstr->setVisible(LocksOn());
        pmLock->popup(dbgrdhInstr->viewport()->mapToGlobal(At));
    });
    connect(N2MergeEntrust, &QAction::triggered, this, guarded([this] { N2MergeEntrustClick(); }));
    connect(N3SplitEntrust, &QAction::triggered, this, guarded([this] { N3SplitEntrustClick(); }));
    connect(LockAllInstr, &QAction::triggered, this, guarded([this] { LockAllInstrClick(); }));
    connect(UnlockAllInstr, &QAction::triggered, this, guarded([this] { UnlockAllInstrClick(); }));
    // Two signals are needed because the buttons depend on two things. Moving the current row
    // changes the details, while adding or removing a row from the selection can leave the current
    // row where it is. Both hang on the grid's present selection model, so a later setModel would
    // need them connected again.
    connect(dbgrdhInstr->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            guarded([this] { dsInstrDataChange(); }));
    connect(dbgrdhInstr->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            guarded([this] { dsInstrDataChange(); }));
    connect(btnPrintPreview, &QPushButton::clicked, this, [this] {
        if (!kwqryInstr->Active() || kwqryInstr->IsEmpty())
            return;
        TGridPrinter printer(this);
        printer.DBGridEh = dbgrdhInstr;
        printer.Landscape = true;
        printer.Preview(this);
    });
    connect(btnExport, &QPushButton::clicked, this, guarded([this] {
                // An inactive or empty query, or a grid without columns, leaves nothing to write,
                // so the file dialog is not opened at all. The suggested name ends with the
                // operator's name.
                if (!kwqryInstr->Active() || kwqryInstr->IsEmpty() || dsInstr->columnCount() == 0)
                    return;
                QString op;
                GetOperatorNo(op);
                QString file = QStringLiteral("开放式基金指令信息_") + OperatorName(op, TNameFallback::Empty);
                TGridExportKind kind = TGridExportKind::Xlsx;
                if (ChooseGridExportFile(this, file, kind))
                    ExportGridToFile(dbgrdhInstr, file, kind);
            }));
    connect(actshowsql, &QAction::triggered, this, [this] {
        // The key is ignored while a modal dialog is open or another window is active, so the text
        // does not appear on top of unrelated work.
        if (QApplication::activeModalWidget() || !window()->isActiveWindow())
            return;
        orders::ShowSqlText(kwqryInstr->SQLText(), this);
    });
}

void TOpenFundTradeApplyForm::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    // Spontaneous show events come from the window system, for instance after minimising, and must
    // not reset widths the user has changed since. The flag is set before the restore and also
    // permits the destructor to save.
    if (!layoutRestored_ && !e->spontaneous()) {
        layoutRestored_ = true;
        RestoreGridLayout(dbgrdhInstr, QStringLiteral("otcdesk"), QStringLiteral("openfundtradeapply"));
        // Runs after the restore because a stored layout may show columns that the settings or the
        // operator's rights now take away.
        LayoutColumns();
    }
}

// Puts together the inner statement of the list from the settings, the operator's rights and the
// check boxes. It runs nothing. QueryInstructions wraps the result, so the column aliases chosen
// here are the names the rest of the form reads, and MergedListSql repeats the whole text twice.
QString TOpenFundTradeApplyForm::InstructionSql() const
{
    // Four tables have a historical twin and are switched together. The others, such as tissuer
    // and tcombi, are read under the same name in both cases.
    const bool h = FHistory;
    const QString stock = h ? QStringLiteral("thisstockinfo") : QStringLiteral("tstockinfo");
    const QString unit = h ? QStringLiteral("thisunitstock") : QStringLiteral("tunitstock");
    const QString instr = h ? QStringLiteral("thisinstruction") : QStringLiteral("tinstruction");
    const QString line = h ? QStringLiteral("thisinstructionstock") : QStringLiteral("tinstructionstock");
    const bool linkage = GetSysParameterText(60301, QStringLiteral("0")) != QLatin1String("0");
    const bool withCash = FCashTransfer || linkage;
    QString cash;
    // With cash transfers on, the status comes from the subquery v and is "-3" where no
    // confirmation matches. With neither setting it is the constant "-3", and with linkage alone
    // the constant "0". btnCashTransferClick refuses rows whose status is "0".
    if (FCashTransfer)
        cash = QStringLiteral("nvl(v.l_confirm_no, 0) l_confirm_no, nvl(v.c_cash_status, '-3') c_cashsend_status");
    else if (!linkage)
        cash = QStringLiteral("0 l_confirm_no, '-3' c_cashsend_status");
    else
        cash = QStringLiteral("0 l_confirm_no, '0' c_cashsend_status");
    // Direction "z" carries its dividend mode in en_price1: 100 becomes "2", 101 becomes "1",
    // anything else "0". l_current_amount is filled for "E" alone, with the holding of the fund
    // switched into. vc_other_inter_name really holds a code: InstrText looks up its name and
    // SendExecution sends it as it is. The five texts go into one arg call, so a marker inside an
    // inserted text would not be replaced again.
    QString sql =
        QStringLiteral(
            "select nvl(a.c_lock_flag, '0') b_lock_flag, a.l_daily_instruction_no, 0 l_serial_no, "
            "a.l_index_daily_modify, a.l_instruction_no, "
            "a.c_instruction_type, a.vc_execute_explain, nvl(a.l_batch_serial_no, 0) l_batch_serial_no, "
            "a.c_instruction_level, b.l_fund_id, tf.vc_fund_code, tf.vc_fund_name, b.l_basecombi_id, "
            "nvl(e.l_current_amount, 0) l_old_hold_amount, "
            "case when b.c_entrust_direction = 'E' then nvl((select sum(x.l_current_amount) from %1 x where "
            "x.l_date = b.l_date and x.l_fund_id = b.l_fund_id and x.l_basecombi_id = b.l_basecombi_id and "
            "x.c_invest_type = b.c_invest_type and x.vc_inter_code = b.vc_other_inter_code), 0) else null end "
            "l_current_amount, a.l_date, a.l_operator_no, b.vc_inter_code, c.c_market_no, c.vc_report_code, "
            "c.vc_ric_code, c.vc_cusip_code, c.vc_bloomberg_code, c.vc_sedol_code, c.vc_international_code, "
            "c.vc_risk_country, c.vc_stock_name, c.vc_currency_no, d.vc_issuer_name, b.c_invest_type, "
            "b.c_entrust_direction, b.en_balance, b.l_amount, b.en_price1, "
            "case when b.c_entrust_direction = 'z' then (case when b.en_price1 = 100 then '2' when b.en_price1 = 101 "
            "then '1' else '0' end) else nvl(b.c_fund_bonus_type, '0') end c_fund_bonus_type, a.vc_summary, "
            "b.c_exceed_flag, f.l_asset_id, a.c_instruction_status, b.vc_other_inter_code, "
            "b.vc_other_inter_code vc_other_inter_name, b.c_entrust_execute_status, a.l_begin_time, a.l_end_time, "
            "d.vc_fax, a.l_dispense_time, a.l_direct_date, a.l_direct_time, a.l_end_date, a.l_direct_operator, "
            "b.l_trade_date, b.c_full_flag, ' ' vc_instruction_nos, nvl(a.c_lock_flag, '0') c_lock_flag, "
            "'' c_channel_no, %2 "
            "from %3 c, tissuer d, %1 e, tcombi f, %4 a, %5 b, tfundinfo tf")
            .arg(unit, cash, stock, instr, line);
    // v reduces the settlements of a confirmation to one status. Their states first become "1",
    // "2" or "0". Two different non-zero results give "-1", otherwise the smallest is taken:
    // states 1 and 4 give "1", states 1 and 3 give "-1", and a "0" beside a "1" gives "0".
    if (withCash)
        sql += QStringLiteral(
            ", (select s.l_daily_instruction_no, s.l_index_daily_modify, s.l_basecombi_id, s.l_confirm_no, "
            "s.c_invest_type, case when count(distinct case when p.st <> '0' then p.st end) > 1 then '-1' else "
            "min(p.st) end c_cash_status from toutconfirm s, (select vc_original_no, c_busin_class, l_date, "
            "case when c_cash_status in ('1', '4') then '1' when c_cash_status in ('2', '3') then '2' else '0' end st "
            "from tpendsettle) p where s.c_status = '1' and s.c_busin_pro_type = '1' and s.c_busin_class = 'A' "
            "and p.vc_original_no = to_char(s.l_confirm_no) and p.c_busin_class = s.c_busin_class and "
            "p.l_date = s.l_confirm_date group by s.l_daily_instruction_no, s.l_index_daily_modify, "
            "s.l_basecombi_id, s.l_confirm_no, s.c_invest_type) v");
    // The (+) marks keep instructions whose security has no issuer or whose combination holds
    // nothing yet. Without them a first subscription would be missing from the list. tstockinfo
    // has rows per day, so its date is tied to the instruction's date to avoid one copy per day.
    sql += QStringLiteral(
        " where c.l_company_id = d.l_issuer_id(+) and b.vc_inter_code = c.vc_inter_code and b.l_fund_id = tf.l_fund_id "
        "and c.c_market_no in ('6', '8') and c.c_stock_type in ('F', 'U', '2') and b.c_amount_balance_flag in "
        "('0', '1', '2') and a.c_dispense_status = '2' and a.c_approve_status in ('2', '3') "
        "and b.l_basecombi_id = e.l_basecombi_id(+) and b.c_invest_type = e.c_invest_type(+) "
        "and b.vc_inter_code = e.vc_inter_code(+) and b.l_basecombi_id = f.l_combi_id "
        "and b.l_date between b.l_begin_date and b.l_end_date and a.l_daily_instruction_no = b.l_daily_instruction_no "
        "and a.l_index_daily_modify = b.l_index_daily_modify and a.l_date = b.l_date and a.l_date = c.l_date");
    // With this menu right the operator sees the instructions of others too, limited to one branch
    // state. Without it the list holds his own instructions. The number goes through toInt, so
    // what enters the text is numeric.
    if (HasOperatorMenuRight(QStringLiteral("1625"), QStringLiteral("3"))) {
        sql += QStringLiteral(" and a.c_branch_deal_status = '0'");
    } else {
        QString op;
        GetOperatorNo(op);
        sql += QStringLiteral(" and a.l_operator_no = ") + QString::number(op.toInt());
    }
    QString limit;
    // The limit is a condition on the combination and may come back blank when there is nothing to
    // restrict. An "and" with nothing behind it would break the statement, hence the test.
    GetRightLimitSQL(limit, QStringLiteral("b.l_basecombi_id"), QStringLiteral("3"), QStringLiteral("1"), QString());
    if (!limit.trimmed().isEmpty())
        sql += QStringLiteral(" and ") + limit;
    // Must use the same flag as the part that adds v to the from list. With one and not the other,
    // the statement would name an unknown alias or pair every instruction with every row of v.
    if (withCash)
        sql += QStringLiteral(" and b.l_daily_instruction_no = v.l_daily_instruction_no(+) and b.l_index_daily_modify = "
                              "v.l_index_daily_modify(+) and b.l_basecombi_id = v.l_basecombi_id(+) and b.c_invest_type = "
                              "v.c_invest_type(+)");
    // Each ticked box adds one alternative joined by "or". The brackets put round the whole text
    // below keep these alternatives from escaping the conditions before them, such as the
    // operator's own rows.
    QString status = QStringLiteral("(b.c_entrust_execute_status = '1' and b.c_instruction_status = '1')");
    if (chkListEntrustCompleted->isChecked())
        status += QStringLiteral(" or (b.c_entrust_execute_status = '3' and b.c_instruction_status = '1')");
    if (chkShowModified->isChecked())
        status += QStringLiteral(" or b.c_instruction_status = '2'");
    if (chkShowCancel->isChecked())
        status += QStringLiteral(" or b.c_instruction_status = '3'");
    sql += QStringLiteral(" and (") + status + QLatin1Char(')');
    return sql;
}

// Lets the operator set conditions and reloads the list with them. The dialog works on a local
// packet, and FConditions is replaced after an answer of 1, so a cancelled dialog leaves the list
// and its conditions as they were.
void TOpenFundTradeApplyForm::btnQueryClick()
{
    TConditionPacket rows = FConditions;
    if (ShowOpenFundApplyQuery(rows, 1, this) != 1)
        return;
    FConditions = rows;
    const QString today = GetSystemDateTime().date().toString(QStringLiteral("yyyyMMdd"));
    // The text starts with "(1=1)" so that each row can be added with the same joiner. The alias
    // "a" is the one QueryInstructions gives to the outer select. A row on a.l_DATE also sets
    // FHistory, which decides the tables InstructionSql reads, so this must come before the
    // reload.
    FCondition = ConditionTextOf(QStringLiteral("(1=1)"), QStringLiteral(" and  "), *rows, QStringLiteral("a.l_DATE"), today,
                                 FHistory);
    try {
        // The query after a condition dialog carries no "order by", unlike a plain refresh.
        QueryInstructions(false);
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
}

void TOpenFundTradeApplyForm::kwbtbtnParamClick()
{
    orders::TfrmBankParamSetting dialog(this, QStringLiteral("5"));
    dialog.exec();
}

// Reloads the list in the present mode and puts the cursor back where it was. Besides the refresh
// button, the actions call it after changing data. Row numbers taken before the call are worthless
// afterwards, which is why the handlers finish with their rows first.
void TOpenFundTradeApplyForm::QueryInstructions(bool Ordered)
{
    const QModelIndex current = dbgrdhInstr->currentIndex();
    const auto key = [this](int Row) {
        return dsInstr->Raw(Row, QStringLiteral("l_daily_instruction_no")) + QLatin1Char('|') +
               dsInstr->Raw(Row, QStringLiteral("l_index_daily_modify")) + QLatin1Char('|') +
               dsInstr->Raw(Row, QStringLiteral("l_basecombi_id"));
    };
    // The row is remembered by its values because its number can change with the new data.
    // Instruction number, modify index and combination together make the key, since one
    // instruction can cover several combinations.
    const QString kept = current.isValid() ? key(current.row()) : QString();
    dbgrdhInstr->clearSelection();
    FInnerSql = InstructionSql();
    kwqryInstr->Close();
    kwqryInstr->SetQueryHis(FHistory);
    // Details show the members of one merge, picked out of the plain statement through the bound
    // number list. The normal list goes through MergedListSql, which opens a small query of its
    // own to learn the columns.
    const QString list = FDetail ? QStringLiteral("select i.* from (") + FInnerSql + QStringLiteral(") i where ") +
                                       InMerge(QStringLiteral(":merge"), QStringLiteral("i.l_daily_instruction_no"))
                                 : MergedListSql(FInnerSql);
    // FCondition is applied outside, after the folding. A merged row is therefore judged by its
    // folded values, such as the summed amount, and not by those of its members.
    SetBoundSql(*kwqryInstr,
                QStringLiteral("  select * from  (") + list + QStringLiteral(") a where ") + FCondition +
                    (Ordered ? QStringLiteral(" order by a.l_daily_instruction_no desc ") : QString()),
                FDetail ? TSqlBinds{{QStringLiteral("merge"), FDetailNumbers}} : TSqlBinds{});
    kwqryInstr->Open();
    LayoutColumns();
    // The ticks are stored by row number, so they have to be rebuilt after each Open.
    LoadLockFlags();
    if (!kept.isEmpty())
        for (int r = 0; r < kwqryInstr->RecordCount(); ++r)
            if (key(r) == kept) {
                dbgrdhInstr->selectionModel()->setCurrentIndex(dsInstr->index(r, 0), QItemSelectionModel::ClearAndSelect |
                                                                                         QItemSelectionModel::Rows);
                break;
            }
    // Called directly because no signal comes when the current row did not change or no kept row
    // was found, and the buttons would otherwise stay as they were for the old data.
    dsInstrDataChange();
}

void TOpenFundTradeApplyForm::LayoutColumns()
{
    // The table's visibility wins over a stored layout; the settings and rights take some away.
    const std::pair<const char*, bool> removed[] = {
        {"C_INVEST_TYPE", GetSysParameterText(40301, QStringLiteral("0")) == QLatin1String("0")},
        {"L_OPERATOR_NO", !HasOperatorMenuRight(QStringLiteral("1625"), QStringLiteral("3"))},
        // No statement column feeds the channel: it stays, empty, only where channels are kept.
        {"C_CHANNEL_NO", !FChannels},
        {"B_LOCK_FLAG", !LocksOn()},
    };
    // The field names are compared letter by letter, so an entry in "removed" must be spelled as
    // in kColumns. A removal can hide a column but does not show one that the table hides.
    for (const TDataGridColumn& c : kColumns) {
        bool shown = c.shown;
        for (const auto& [field, gone] : removed)
            shown = shown && !(gone && std::string_view(field) == c.field);
        ShowColumn(dbgrdhInstr, QLatin1String(c.field), shown);
    }
}

// Brings the side panel and the buttons in line with the current row. It clears and disables first
// and fills in afterwards, so an early return for an empty list leaves no old text and none of the
// action buttons enabled.
void TOpenFundTradeApplyForm::dsInstrDataChange()
{
    for (QLineEdit* e : {edtIssuerName, edtLinkman, edtPhone, edtFax})
        e->clear();
    for (int i = 0; i < 8; ++i) {
        edtFund[i]->clear();
        edtInFund[i]->clear();
    }
    for (QPushButton* b : {kwbtbtnOk, kwbtnBK, Button1, kwbtbtnReason, btnCashTransfer, kwbtnGXCashLinked})
        b->setEnabled(false);
    kwbtnAjunct->setEnabled(true);
    if (!kwqryInstr->Active() || kwqryInstr->IsEmpty())
        return;
    const QModelIndex current = dbgrdhInstr->currentIndex();
    // Without a current row the first one is described, so a fresh list shows details at once.
    const int row = current.isValid() ? current.row() : 0;
    ShowDetails(row);
    const auto raw = [&](const char* F) { return dsInstr->Raw(row, QLatin1String(F)).trimmed(); };
    QString op;
    GetOperatorNo(op);
    TApplyRow r;
    // Both halves are needed: the right to the combination and being the operator the instruction
    // was assigned to. ApplyButtonsFor builds on this flag and lets a selection override it for
    // some buttons.
    r.OwnAndPermitted = instructions::HasCombiAssetRight(raw("l_basecombi_id").toInt(), false) &&
                        raw("l_operator_no").toInt() == op.toInt();
    r.InstructionStatus = raw("c_instruction_status");
    r.ExecuteStatus = raw("c_entrust_execute_status");
    r.Direction = raw("c_entrust_direction");
    r.CashSendStatus = raw("c_cashsend_status");
    const TApplyButtons b = ApplyButtonsFor(r, dbgrdhInstr->selectionModel()->selectedRows().size() > 0);
    kwbtbtnOk->setEnabled(b.Ok);
    kwbtnBK->setEnabled(b.Revoke);
    Button1->setEnabled(b.Ticket && !FDetail);
    kwbtbtnReason->setEnabled(b.Reason && !FDetail);
    // The members of a merge are confirmed and revoked together, from their folded row. In the
    // detail view both buttons are therefore switched off, even when ApplyButtonsFor allowed them
    // because of a selection.
    if (FDetail) {
        kwbtbtnOk->setEnabled(false);
        kwbtnBK->setEnabled(false);
    }
    btnCashTransfer->setEnabled(b.CashTransfer);
    if (raw("l_daily_instruction_no") == QLatin1String("-1"))
        kwbtnAjunct->setEnabled(false);
}

// Fills the panel for one row. It relies on dsInstrDataChange having cleared the fields, because a
// query without a result writes nothing.
void TOpenFundTradeApplyForm::ShowDetails(int Row)
{
    const auto raw = [&](const char* F) { return dsInstr->Raw(Row, QLatin1String(F)).trimmed(); };
    const int date = raw("l_date").toInt();
    TKWQuery q;
    q.SetSyncReq(true);
    SetBoundSql(q,
                QStringLiteral("select c.vc_issuer_name, c.vc_linkman, c.vc_fax, c.vc_phone from tissuer c, tstockinfo b "
                               "where b.l_company_id = c.l_issuer_id and b.vc_inter_code = :code and b.l_date = :day"),
                {{QStringLiteral("code"), raw("vc_inter_code")}, {QStringLiteral("day"), date}});
    q.Open();
    if (!q.IsEmpty()) {
        edtIssuerName->setText(q.Fields(0).AsString());
        edtLinkman->setText(q.Fields(1).AsString());
        edtFax->setText(q.Fields(2).AsString());
        edtPhone->setText(q.Fields(3).AsString());
    }
    const bool conversion = raw("c_entrust_direction") == QLatin1String("E");
    grpFundInfo->setVisible(conversion);
    grp1->setTitle(conversion ? QStringLiteral("转出基金信息") : QStringLiteral("投资基金信息"));
    // Serves both panels through a pointer to the first of eight edits. Held is passed in, because
    // the two funds keep their holding in different columns of the row.
    const auto fill = [&](QLineEdit* const* Edits, const QString& InterCode, const QString& Held, bool SwitchedIn) {
        TKWQuery f;
        f.SetSyncReq(true);
        SetBoundSql(f,
                    QStringLiteral("select i.c_fee_type, i.c_fund_invest_type, i.l_redeem_days, b.en_last_price, "
                                   "b.vc_risk_country, b.vc_currency_no, b.vc_trade_currency_no from tstockinfo b, "
                                   "tinvestfundinfo i where b.vc_inter_code = i.vc_inter_code(+) and "
                                   "b.vc_inter_code = :code and b.l_date = :day"),
                    {{QStringLiteral("code"), InterCode}, {QStringLiteral("day"), date}});
        f.Open();
        if (f.IsEmpty())
            return;
        const auto text = [&f](const char* F) { return f.FieldByName(QLatin1String(F)).AsString().trimmed(); };
        // With false as the second argument, a type other than "1" or "2" gives an empty caption
        // and not the text for "2".
        Edits[0]->setText(FeeTypeCaption(text("c_fee_type"), false));
        const int days = text("l_redeem_days").toInt();
        // Zero days, which is also what a missing value converts to, shows as blank; 3 shows as
        // "T+3".
        Edits[1]->setText(days == 0 ? QString() : QStringLiteral("T+") + QString::number(days));
        const QString main = text("vc_currency_no");
        // The value is shown in the trading currency and falls back to the main currency when none
        // is stored. The price is multiplied by the exchange unit between the two, so figure and
        // currency belong together.
        const QString sub = text("vc_trade_currency_no").isEmpty() ? main : text("vc_trade_currency_no");
        Edits[2]->setText(bank::GroupedNumber(f.FieldByName(QStringLiteral("en_last_price")).AsFloat() *
                                                  instructions::GetExchangeUnit(sub, main),
                                              4) +
                          QLatin1Char(' ') + sub);
        Edits[3]->setText(bank::GroupedNumber(Held.toDouble(), 3));
        Edits[6]->setText(DictionaryName(40013, text("c_fund_invest_type"), TNameFallback::Empty));
        Edits[7]->setText(SwitchedIn ? DictionaryName(110002, text("vc_risk_country"), TNameFallback::Empty)
                                     : raw("vc_risk_country"));
        QVariant account;
        // Name and account number come joined by '|', because this call returns one value. They
        // are separated again below.
        SelectSqlValue(QStringLiteral("select a.vc_account_name || '|' || a.vc_trade_account from tfundaccount a, "
                                      "tstockinfo b, tinvestfundinfo c where b.l_company_id = a.l_issuer_id and "
                                      "b.vc_inter_code = c.vc_inter_code and a.c_ta_type = c.c_ta_type and "
                                      "a.l_fund_id = :fund and b.vc_inter_code = :code and b.l_date = :day"),
                       1, account,
                       {{QStringLiteral("fund"), raw("l_fund_id").toInt()},
                        {QStringLiteral("code"), InterCode},
                        {QStringLiteral("day"), date}});
        const QString a = account.toString();
        if (!a.isEmpty()) {
            Edits[4]->setText(a.section(QLatin1Char('|'), 0, 0));
            Edits[5]->setText(a.section(QLatin1Char('|'), 1, 1));
        }
    };
    fill(edtFund, raw("vc_inter_code"), raw("l_old_hold_amount"), false);
    // The second panel is filled for a conversion alone. Its holding, l_current_amount, is null in
    // the statement for other directions.
    if (conversion)
        fill(edtInFund, raw("vc_other_inter_code"), raw("l_current_amount"), true);
}

// Gives the text a cell shows for a field. No value in the optional means that this method has
// nothing to say about the field. It is called for display, so it must not change the data or the
// selection.
std::optional<QString> TOpenFundTradeApplyForm::InstrText(int Row, const QString& Field, const QString& Value) const
{
    if (kwqryInstr->IsEmpty())
        return std::nullopt;
    const QString v = Value.trimmed();
    const QString direction = dsInstr->Raw(Row, QStringLiteral("c_entrust_direction")).trimmed();
    const QString na = QStringLiteral("N/A");
    // The number -1 marks a row folded from several instructions. It is a marker and not a real
    // number, so the grid shows a word for it.
    if (IsField(Field, "L_DAILY_INSTRUCTION_NO"))
        return v == QLatin1String("-1") ? QStringLiteral("混合") : v;
    if (IsField(Field, "C_INSTRUCTION_LEVEL"))
        return DictionaryName(40345, v, TNameFallback::Empty);
    if (IsField(Field, "L_FUND_ID"))
        return FundName(v.toInt());
    if (IsField(Field, "L_BASECOMBI_ID"))
        return CombiAssetName(v.toInt());
    if (IsField(Field, "L_OPERATOR_NO") || IsField(Field, "L_DIRECT_OPERATOR"))
        return OperatorName(v, TNameFallback::Empty);
    if (IsField(Field, "C_MARKET_NO"))
        return MarketName(v, TNameFallback::Code);
    if (IsField(Field, "C_INVEST_TYPE"))
        return DictionaryName(40351, v, TNameFallback::Empty);
    if (IsField(Field, "C_ENTRUST_DIRECTION"))
        return DirectionName(dsInstr->Raw(Row, QStringLiteral("c_market_no")).trimmed(), v);
    // A conversion "E" and a redemption "q" are given in units, so their cash cell shows "-". For
    // "D" and "p", which are given in cash, the units cell below does the same. A zero would look
    // like a real figure there.
    if (IsField(Field, "EN_BALANCE"))
        return direction == QLatin1String("E") || direction == QLatin1String("q") ? QStringLiteral("-")
                                                                                  : bank::GroupedNumber(v.toDouble(), 2);
    if (IsField(Field, "L_AMOUNT"))
        return direction == QLatin1String("D") || direction == QLatin1String("p") ? QStringLiteral("-")
                                                                                  : bank::GroupedNumber(v.toDouble(), 3);
    if (IsField(Field, "L_OLD_HOLD_AMOUNT"))
        return bank::GroupedNumber(v.toDouble(), 3);
    if (IsField(Field, "C_FUND_BONUS_TYPE"))
        return v.isEmpty() || v == QLatin1String("0") ? na : DictionaryName(40356, v, TNameFallback::Empty);
    if (IsField(Field, "C_EXCEED_FLAG"))
        return v == QLatin1String("1") ? QStringLiteral("撤销") : v == QLatin1String("2") ? QStringLiteral("顺延") : na;
    if (IsField(Field, "C_INSTRUCTION_STATUS"))
        return DictionaryName(40308, v, TNameFallback::Empty);
    if (IsField(Field, "C_ENTRUST_EXECUTE_STATUS"))
        return DictionaryName(40311, v, TNameFallback::Empty);
    if (IsField(Field, "VC_OTHER_INTER_CODE"))
        return direction == QLatin1String("E") ? SecurityReportCode(v) : na;
    // The column holds the security's code under a name alias, so the name is looked up here.
    if (IsField(Field, "VC_OTHER_INTER_NAME"))
        return direction == QLatin1String("E") ? StockName(v, TNameFallback::Empty) : na;
    if (IsField(Field, "L_BEGIN_TIME") || IsField(Field, "L_END_TIME") || IsField(Field, "L_DIRECT_TIME") ||
        IsField(Field, "L_DISPENSE_TIME"))
        return IntTimeCaption(v);
    if (IsField(Field, "L_DIRECT_DATE") || IsField(Field, "L_END_DATE"))
        return IntDateCaption(v);
    if (IsField(Field, "VC_CURRENCY_NO"))
        return DictionaryName(10011, v, TNameFallback::Empty);
    return std::nullopt;
}

namespace {
constexpr const char* kMergedAmongSeveral = "一次操作多个记录时不能包含合笔记录";
}

// Common start of confirming and revoking. It returns the selected rows, in the order the
// selection model gives them, or nothing when the caller has to stop because the list is empty,
// the choice was refused or a merged row has already been dealt with. The returned list may be
// empty, and the callers test for that.
std::optional<QList<int>> TOpenFundTradeApplyForm::ChosenInstrRows(const std::function<void(const QString&)>& Merged)
{
    if (!kwqryInstr->Active() || kwqryInstr->IsEmpty())
        return std::nullopt;
    QList<int> rows;
    for (const QModelIndex& i : dbgrdhInstr->selectionModel()->selectedRows())
        rows << i.row();
    const auto merged = [this](int Row) {
        return dsInstr->Raw(Row, QStringLiteral("l_daily_instruction_no")).trimmed() == QLatin1String("-1");
    };
    // A merged row has a path of its own and cannot go through the loop for single instructions,
    // so it may not be one of several.
    if (rows.size() > 1)
        for (int r : rows)
            if (merged(r)) {
                ShowMessageBox(QString::fromUtf8(kMergedAmongSeveral), QStringLiteral("提示"));
                return std::nullopt;
            }
    const QModelIndex current = dbgrdhInstr->currentIndex();
    // Looks at the current row and not at the selection. When that row is merged, its member
    // numbers go to the callback, which does the whole job, and the caller has nothing left to do.
    if (current.isValid() && merged(current.row())) {
        Merged(dsInstr->Raw(current.row(), QStringLiteral("vc_instruction_nos")).trimmed());
        return std::nullopt;
    }
    return rows;
}

// Confirms the selected instructions in three steps: check each row and write a line on it, show
// the lines so that the operator can decide on the doubtful ones, then send what remains and
// report. Nothing is sent before the dialog has been accepted.
void TOpenFundTradeApplyForm::kwbtbtnOkClick()
{
    const std::optional<QList<int>> chosen = ChosenInstrRows(
        [this](const QString& Numbers) { ExecuteMergedInstruction(Numbers); });
    if (!chosen)
        return;
    const QList<int>& rows = *chosen;
    const auto raw = [this](int Row, const char* F) { return dsInstr->Raw(Row, QLatin1String(F)).trimmed(); };
    if (rows.isEmpty())
        return;
    QString me;
    GetOperatorNo(me);
    const QString account = GetAccountCaption();
    // The value "2", also the default, makes an exceeded purchase limit a refusal. With another
    // value it becomes a question to the operator.
    const QString limitRule = GetSysParameterText(60652, QStringLiteral("2"));
    QStringList lines;
    TExecutionCounts counts;
    for (int r : rows) {
        const QString fund = raw(r, "l_fund_id"), combi = raw(r, "l_basecombi_id"), no = raw(r, "l_daily_instruction_no"),
                      modify = raw(r, "l_index_daily_modify"), code = raw(r, "vc_inter_code"),
                      direction = raw(r, "c_entrust_direction");
        // Decision "1" with choice "X" marks a line that cannot be sent. The line stays in the
        // list so that the operator sees the reason.
        const auto refuse = [&](const QString& Message) {
            lines << CheckLine(fund, combi, Message, "1", "X", "2", no, modify);
            ++counts.Refused;
        };
        if (raw(r, "l_operator_no").toInt() != me.toInt()) {
            refuse(QStringLiteral("指令执行人是:") + OperatorName(raw(r, "l_operator_no"), TNameFallback::Empty) +
                   QStringLiteral("，您没有操作这条指令的权限！"));
            continue;
        }
        // The button is enabled for any selection, so the states are tested here row by row. Both
        // must be "1": not yet executed and valid.
        if (raw(r, "c_entrust_execute_status") != QLatin1String("1") ||
            raw(r, "c_instruction_status") != QLatin1String("1")) {
            refuse(QStringLiteral("此条指令不是未执行的有效指令，不能执行确认！"));
            continue;
        }
        QString rights;
        if (!CheckEntrustRights(combi.toInt(), code, direction, QString(), rights, QStringLiteral("A"),
                                raw(r, "c_invest_type"))) {
            refuse(QStringLiteral("无") + account + QStringLiteral("组合权限") + rights);
            continue;
        }
        const double balance = raw(r, "en_balance").toDouble();
        QString limitWarning;
        if (direction == QLatin1String("p")) {
            // A limit of 0 means that there is none. The check applies to subscriptions "p" and
            // also fills the accounts named in the message.
            const double limit = GetPurchaseLimit(code);
            QString accounts;
            if (!FloatEqual(limit, 0) && !CheckPurchaseLimit(fund, code, accounts, limit, balance)) {
                const QString figure = bank::GroupedNumber(limit, 2) + SecurityCurrency(code);
                if (limitRule == QLatin1String("2")) {
                    refuse(QStringLiteral("在账户[%1]上的申购超过当日的上限[%2],不能执行确认!").arg(accounts, figure));
                    continue;
                }
                limitWarning = QStringLiteral("超过当日的申购上限[%1],是否继续?").arg(figure);
            }
        }
        // The line starts with choice "1" if there is a warning. It is sent later only when the
        // choice has become "0", so a warning nobody accepted keeps its instruction back.
        AddExecutionLine([&](const char* F) { return raw(r, F); }, balance, limitWarning, "1", lines, counts);
    }
    const QString summary = ExecutionSummary(
        QStringLiteral("共选择[") + QString::number(rows.size()) + QStringLiteral("]个指令："), counts);
    const bool investTypes = GetSysParameterText(40301, QStringLiteral("0")) != QLatin1String("0");
    const QString caption = QStringLiteral("开放式基金执行确认提示");
    // The dialog gets a pointer to the lines and the code below reads them again, so the
    // operator's choices travel inside the texts. A refusal here ends the action with nothing
    // sent.
    if (!lines.isEmpty() && !ShowMultiInstrResult(4, summary, &lines, investTypes, caption))
        return;
    QStringList results;
    int executed = 0, succeeded = 0, failed = 0;
    {
        TButtonHold hold(kwbtbtnOk);
        for (const QString& line : lines) {
            const QString decision = Item(line, 3, QLatin1Char('|'));
            const QString part0 = GetDelimitedItem(line, 0, QLatin1Char('^'));
            const QString chosen = Item(part0, 4, QLatin1Char('|'));
            // Two kinds of lines pass: decision "0", and decision "2" with choice "0". A line with
            // "|2|1^" was a question left unaccepted and is skipped, as is "|1|X^", a refusal.
            if (decision != QLatin1String("0") && !(decision == QLatin1String("2") && chosen == QLatin1String("0")))
                continue;
            ++executed;
            QString msg;
            const bool ok = ExecuteInstructionLine(line, msg) == 0;
            ok ? ++succeeded : ++failed;
            const QString part1 = GetDelimitedItem(line, 1, QLatin1Char('^'));
            // A result line has four items: fund, combination, message and instruction number. It
            // is shorter than a check line and has no '^' part.
            results << Item(line, 0, QLatin1Char('|')) + QLatin1Char('|') + Item(line, 1, QLatin1Char('|')) +
                           QLatin1Char('|') + (ok ? QStringLiteral("确认已成功 ") : QStringLiteral("确认失败：")) + msg +
                           QLatin1Char('|') + Item(part1, 1, QLatin1Char('|'));
        }
    }
    // When no line was sent, the data has not changed, so neither a report nor a reload is needed.
    if (executed == 0)
        return;
    const QString gap = QStringLiteral("\r\n\r\n");
    QString done = QStringLiteral("共执行确认了[") + QString::number(executed) + QStringLiteral("]条指令，其中:") + gap;
    if (succeeded)
        done += QStringLiteral("  共有[") + QString::number(succeeded) + QStringLiteral("]条指令，成功确认；") + gap;
    if (failed)
        done += QStringLiteral("  共有[") + QString::number(failed) + QStringLiteral("]条指令，确认失败！") + gap;
    ShowMultiInstrResult(3, done, &results, investTypes, caption);
    QueryInstructions();
}

void TOpenFundTradeApplyForm::AddExecutionLine(const std::function<QString(const char*)>& Field, double Balance,
                                               const QString& LimitWarning, const char* WarningFlag, QStringList& Lines,
                                               TExecutionCounts& Counts)
{
    // The values come through a reader function, so the same checks serve a grid row and a member
    // of a merge read from the database. Both sources must offer the column names used here.
    const QString fund = Field("l_fund_id"), combi = Field("l_basecombi_id"), no = Field("l_daily_instruction_no"),
                  modify = Field("l_index_daily_modify"), code = Field("vc_inter_code"),
                  direction = Field("c_entrust_direction");
    RCheckValidData d;
    d.Direction = direction;
    d.InterCode = code;
    d.Balance = Balance;
    d.Amount = Field("l_amount").toDouble();
    d.InvestType = Field("c_invest_type");
    d.InstrNo = no.toInt();
    d.ModifyIndex = modify.toInt();
    d.FundId = fund.toInt();
    d.CombiId = combi.toInt();
    d.MarketNo = Field("c_market_no");
    const int enable = CheckEnableForExecution(d, Lines);
    // Answers 2 and 1 end the work here with just the count raised. The line list was handed to
    // the check, and a second line for the same instruction would be sent or counted twice.
    if (enable == 2) {
        ++Counts.Refused;
        return;
    }
    if (enable == 1) {
        ++Counts.Choice;
        return;
    }
    // Appended behind the modify index, so the positions that later code reads from the line do
    // not move. The amount is written with two decimals.
    const QString trade = QLatin1Char('|') + direction + QLatin1Char('|') + code + QLatin1Char('|') +
                          QString::number(Balance, 'f', 2);
    // An exceeded limit that is merely a warning gives decision "2", a question. Otherwise the
    // line gets decision "0" and is sent without one.
    if (!LimitWarning.isEmpty()) {
        Lines << CheckLine(fund, combi, LimitWarning, "2", WarningFlag, "0", no, modify) + trade;
        ++Counts.Choice;
    } else {
        Lines << CheckLine(fund, combi, QStringLiteral("可以直接确认"), "0", "X", "0", no, modify) + trade;
        ++Counts.Allowed;
    }
}

QString TOpenFundTradeApplyForm::ExecutionSummary(const QString& Head, const TExecutionCounts& Counts)
{
    // A group with a count of 0 is left out, so the text names only what occurred.
    const QString gap = QStringLiteral("\r\n\r\n");
    QString summary = Head + gap;
    if (Counts.Refused)
        summary += QStringLiteral("  共有[") + QString::number(Counts.Refused) + QStringLiteral("]个指令不允许执行确认；") +
                   gap;
    if (Counts.Choice)
        summary += QStringLiteral("  共有[") + QString::number(Counts.Choice) + QStringLiteral("]个指令可以选择是否继续；") +
                   gap;
    if (Counts.Allowed)
        summary += QStringLiteral("  共有[") + QString::number(Counts.Allowed) +
                   QStringLiteral("]个指令允许直接执行确认；") + gap;
    return summary;
}

int TOpenFundTradeApplyForm::CheckEnableForExecution(const RCheckValidData& Data, QStringList& Lines)
{
    // The reads are handed over as functions, so a query runs only if the check calls for it. They
    // capture Data by reference, which holds because the check returns before Data goes away.
    TAvailabilityReads reads;
    reads.Cash = [&] { return QueryCashEnable(Data.FundId, Data.CombiId, Data.InterCode, Data.InstrNo); };
    reads.CashBeforeCutoff = [&] { return QueryCashEnableBeforeCutoff(Data.FundId, Data.CombiId, Data.InterCode); };
    reads.Units = [&] {
        return QueryAmountEnable(Data.CombiId, Data.InstrNo, Data.Direction, Data.InvestType, Data.InterCode, Data.MarketNo);
    };
    reads.TradeItems = true;
    return CheckAvailability(Data, Lines, reads);
}

double TOpenFundTradeApplyForm::QueryCashEnable(int Fund, int Combination, const QString& InterCode, int DailyNo)
{
    return EntrustCash(Fund, Combination, InterCode, DailyNo, QStringLiteral("0"), true);
}

double TOpenFundTradeApplyForm::QueryCashEnableBeforeCutoff(int Fund, int Combination, const QString& InterCode)
{
    // The same read as QueryCashEnable, with two differences: no instruction number is given (0)
    // and the fourth text argument is "1" in place of "0".
    return EntrustCash(Fund, Combination, InterCode, 0, QStringLiteral("1"), true);
}

double TOpenFundTradeApplyForm::QueryAmountEnable(int Combination, int DailyNo, const QString& Direction,
                                                  const QString& InvestType, const QString& InterCode, const QString& Market)
{
    return EntrustUnits(Combination, DailyNo, Market, InterCode, Direction, InvestType, QStringLiteral("A"), true);
}

// Sends one line of the dialog for a row of the list. The line carries only texts, so the row is
// found again by instruction number, modify index, fund and combination; an instruction with
// several combinations would be ambiguous by number alone.
int TOpenFundTradeApplyForm::ExecuteInstructionLine(const QString& Line, QString& Msg)
{
    const QString part1 = GetDelimitedItem(Line, 1, QLatin1Char('^'));
    const QString fund = Item(Line, 0, QLatin1Char('|')), combi = Item(Line, 1, QLatin1Char('|'));
    const QString no = Item(part1, 1, QLatin1Char('|')), modify = Item(part1, 2, QLatin1Char('|'));
    const auto raw = [this](int Row, const char* F) { return dsInstr->Raw(Row, QLatin1String(F)).trimmed(); };
    int row = -1;
    for (int r = 0; r < kwqryInstr->RecordCount() && row < 0; ++r)
        if (raw(r, "l_daily_instruction_no") == no && raw(r, "l_index_daily_modify") == modify &&
            raw(r, "l_fund_id") == fund && raw(r, "l_basecombi_id") == combi)
            row = r;
    // The list no longer holds the instruction, so there are no values to send. The message goes
    // into the result report as the reason.
    if (row < 0) {
        Msg = QStringLiteral("指令[%1]已不在列表中").arg(no);
        return -1;
    }
    // An empty batch marks an instruction confirmed on its own; members of a merge pass a common
    // number.
    return SendExecution(
        Line, [&](const char* F) { return raw(row, F); }, QString(), Msg);
}

int TOpenFundTradeApplyForm::SendExecution(const QString& Line, const std::function<QString(const char*)>& Field,
                                           const QString& Batch, QString& Msg)
{
    const QString part1 = GetDelimitedItem(Line, 1, QLatin1Char('^'));
    const QString fund = Item(Line, 0, QLatin1Char('|')), combi = Item(Line, 1, QLatin1Char('|'));
    const QString no = Item(part1, 1, QLatin1Char('|')), modify = Item(part1, 2, QLatin1Char('|'));
    // Ignores the row number and asks the reader function, so the assignments below look the same
    // for both sources.
    const auto raw = [&](int, const char* F) { return Field(F); };
    const int row = 0;
    auto p = std::make_unique<OUTEXECUTEPARAM>();
    p->l_daily_instruction_no = no.toInt();
    p->l_index_daily_modify = modify.toInt();
    p->l_fund_id = fund.toInt();
    p->l_basecombi_id = combi.toInt();
    p->c_busin_class = QStringLiteral("A");
    p->c_invest_type = raw(row, "c_invest_type");
    p->vc_inter_code = raw(row, "vc_inter_code");
    p->c_entrust_direction = raw(row, "c_entrust_direction");
    p->c_market_no = raw(row, "c_market_no");
    p->en_balance = raw(row, "en_balance").toDouble();
    p->en_amount = raw(row, "l_amount").toDouble();
    // The price is sent with four decimals, the same precision the rules use for a unit net value.
    p->en_price = RoundToPowerOfTen(raw(row, "en_price1").toDouble(), -4);
    QString me;
    GetOperatorNo(me);
    p->l_operator_no = me.toInt();
    p->c_exceed_flag = raw(row, "c_exceed_flag");
    // Despite its name this column holds the code of the fund switched into, which is what the
    // field takes.
    p->vc_in_intercode = raw(row, "vc_other_inter_name");
    p->c_bonus_type = raw(row, "c_fund_bonus_type");
    {
        TMemStoreRef<IEntrustStockHolder> holders("Entruststockholder");
        // The holder record is read while the store reference is alive and its texts are decoded
        // on the spot. Without a record the two fields keep their initial values and the call is
        // still made.
        if (const REntrustStockHolder* h = holders.get() ? holders->GetStockHolder(p->l_fund_id, p->c_market_no) : nullptr) {
            p->vc_stockholder_id = GbkDecode(h->StockholderId);
            p->vc_seat_id = GbkDecode(h->SeatId);
        }
    }
    p->l_trade_date = raw(row, "l_trade_date").toInt();
    p->c_full_flag = raw(row, "c_full_flag");
    p->l_batch_serial_no = Batch;
    // The remark is a third '^' part. CheckLine writes two parts, so a remark is there only if it
    // was added to the line afterwards.
    p->vc_remark = GetDelimitedItem(Line, 2, QLatin1Char('^'));
    const QString channels = GetSysParameterText(60460, QString()).trimmed();
    // Commas on both sides make this a match of whole codes: with the list "110,220" the code
    // "110" gives "1" and the code "11" gives "0".
    p->c_channel_no = !channels.isEmpty() && (QLatin1Char(',') + channels + QLatin1Char(','))
                                                 .contains(QLatin1Char(',') + raw(row, "vc_report_code") + QLatin1Char(','))
                          ? QStringLiteral("1")
                          : QStringLiteral("0");
    return CallOutBusiConf(std::move(p), Msg, false) == 0 ? 0 : -1;
}

// Takes back the confirmation of the selected instructions one after another. A row that fails a
// test gets a line and the loop goes on, so one refusal does not hold up the others. The whole
// result is shown at the end.
void TOpenFundTradeApplyForm::kwbtnBKClick()
{
    const std::optional<QList<int>> chosen = ChosenInstrRows(
        [this](const QString& Numbers) { RevokeMergedInstruction(Numbers); });
    if (!chosen)
        return;
    const QList<int>& rows = *chosen;
    const auto raw = [this](int Row, const char* F) { return dsInstr->Raw(Row, QLatin1String(F)).trimmed(); };
    if (rows.isEmpty()) {
        QueryInstructions();
        return;
    }
    QString me;
    GetOperatorNo(me);
    QStringList lines;
    int succeeded = 0, failed = 0;
    for (int r : rows) {
        const QString fund = raw(r, "l_fund_id"), combi = raw(r, "l_basecombi_id"), no = raw(r, "l_daily_instruction_no"),
                      direction = raw(r, "c_entrust_direction"), status = raw(r, "c_instruction_status");
        const auto add = [&](const QString& Text, bool Ok) {
            lines << fund + QLatin1Char('|') + combi + QLatin1Char('|') + Text + QLatin1Char('|') + no;
            Ok ? ++succeeded : ++failed;
        };
        if (raw(r, "l_operator_no").toInt() != me.toInt()) {
            add(QStringLiteral("指令执行人为:") + OperatorName(raw(r, "l_operator_no"), TNameFallback::Empty) +
                    QStringLiteral("，您没有操作该条指令的权限！"),
                false);
            continue;
        }
        // Only an executed instruction has something to take back. Its own status may be "1", "2"
        // or "3", so a confirmation can also be revoked after the instruction was modified or
        // cancelled.
        if (raw(r, "c_entrust_execute_status") != QLatin1String("3") ||
            (status != QLatin1String("1") && status != QLatin1String("2") && status != QLatin1String("3"))) {
            add(QStringLiteral("指令未执行，不能回溯！"), false);
            continue;
        }
        if (direction == QLatin1String("z")) {
            add(QStringLiteral("分红设置指令不能回溯！"), false);
            continue;
        }
        QString rights;
        if (!CheckEntrustRights(combi.toInt(), raw(r, "vc_inter_code"), direction, QString(), rights, QStringLiteral("A"),
                                raw(r, "c_invest_type"))) {
            add(QStringLiteral("回溯失败：无") + GetAccountCaption() + QStringLiteral("组合权限") + rights, false);
            continue;
        }
        // Disabled anew for each row and enabled at the end of each pass, including when an
        // exception leaves the loop.
        TButtonHold hold(kwbtnBK);
        QString msg;
        if (RollbackExecution(no, raw(r, "l_index_daily_modify"), msg, raw(r, "l_date"), combi) == 0)
            add(QStringLiteral("回溯成功 ") + msg, true);
        else
            add(QStringLiteral("回溯失败：") + msg, false);
    }
    const QString gap = QStringLiteral("\r\n\r\n");
    QString summary = QStringLiteral("共选择[") + QString::number(lines.size()) + QStringLiteral("]条指令，其中:") + gap;
    if (succeeded)
        summary += QStringLiteral("  共有[") + QString::number(succeeded) + QStringLiteral("]条指令，回溯成功；") + gap;
    if (failed)
        summary += QStringLiteral("  共有[") + QString::number(failed) + QStringLiteral("]条指令，回溯失败；") + gap;
    ShowMultiInstrResult(3, summary, &lines, GetSysParameterText(40301, QStringLiteral("0")) != QLatin1String("0"),
                         QStringLiteral("开放式基金撤销确认提示"));
    QueryInstructions();
}

// Revokes the confirmation of one instruction line. It looks up the confirmation's number first,
// because the back office call works on that number. The merge path also uses it, both to revoke a
// merge and to undo one that failed halfway.
int TOpenFundTradeApplyForm::RollbackExecution(const QString& DailyNo, const QString& ModifyIndex, QString& Msg,
                                               const QString& Date, const QString& Combination)
{
    TKWQuery q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("select l_confirm_no, l_confirm_date from toutconfirm where l_daily_instruction_no = :no "
                                "and l_index_daily_modify = :modify and l_basecombi_id = :combi and c_status = '1' and "
                                "l_confirm_date = :cdate and c_busin_pro_type = '1'"));
    q.ParamByName(QStringLiteral("no")).Value = DailyNo.toInt();
    q.ParamByName(QStringLiteral("modify")).Value = ModifyIndex.toInt();
    q.ParamByName(QStringLiteral("combi")).Value = Combination.toInt();
    q.ParamByName(QStringLiteral("cdate")).Value = Date.toInt();
    q.Open();
    // An empty result becomes number 0 and falls into the refusal below. The query asks for active
    // confirmations of the instruction's own date, so one from another day is not found.
    const int confirmNo = q.IsEmpty() ? 0 : q.Fields(0).AsInteger();
    const int confirmDate = q.IsEmpty() ? 0 : q.Fields(1).AsInteger();
    if (confirmNo == 0 || confirmDate != Date.toInt()) {
        Msg = QStringLiteral("指令没有当天的确认记录可供回溯！");
        return -1;
    }
    auto p = std::make_unique<EXECUTEROLLBACKPARAM>();
    p->l_date = Date.toInt();
    p->l_confirm_no = confirmNo;
    p->l_daily_instruction_no = DailyNo.toInt();
    p->l_index_daily_modify = ModifyIndex.toInt();
    // A negative answer is the failure here, and Msg holds its reason. The review record is marked
    // only after the rollback went through.
    if (CallOutConfRollback(std::move(p), Msg, false) < 0)
        return -1;
    MarkCheckConfirmRevoked(QString::number(confirmNo));
    return 0;
}

void TOpenFundTradeApplyForm::MarkCheckConfirmRevoked(const QString& ConfirmNo)
{
    if (!GetSysParameterText(60037, QString()).contains(QLatin1Char('A')))
        return;
    // Only a record still in status "1" is changed to "4"; one already in another state is left
    // alone. The block commits itself and raises its error again after a rollback, so the caller
    // notices a failure.
    SqlExec(QStringLiteral("begin update tcheckoutconfirm set c_check_status = '4' where l_execconfirm_no = :confirm and "
                           "c_check_status = '1'; commit; exception when others then rollback; raise; end;"),
            {{QStringLiteral("confirm"), ConfirmNo}});
}

// ---------------------------------------------------------------- locks

namespace {

// Closes a block that the caller opened with "begin" and whose last statement ends in a semicolon.
// Raising again after the rollback is what lets the C++ code catch the error; without it a failed
// update would look like success.
const char* const kBlockEnd = " commit; exception when others then rollback; raise; end;";

int OperatorNumber()
{
    QString op;
    GetOperatorNo(op);
    return op.toInt();
}

// The lock statement of one header row: none of its versions waiting (status "7", of class
// Waiting when named), and a valid line of the operator's own or one in status "5" or "6". The
// blocks go through the host's ExecuteSQL, which takes no binds: the class goes quoted.
QString LockStatement(int Date, int DailyNo, const QString& WaitingClass, bool ClassA)
{
    // Each arg call fills the lowest marker still open, in all its places, so the order of the
    // calls must follow the numbering: date, number, waiting class, class filter, operator. The
    // two texts may be empty and then add nothing.
    return QStringLiteral(" update tinstruction set c_lock_flag = '1' where l_date = %1 and l_daily_instruction_no = %2 "
                          "and not exists (select 1 from tinstruction t where t.l_date = %1 and "
                          "t.l_daily_instruction_no = %2 and t.c_instruction_status = '7'%3)%4 and ((l_operator_no = %5 "
                          "and c_instruction_status = '1') or c_instruction_status in ('5', '6'));")
        .arg(Date)
        .arg(DailyNo)
        .arg(WaitingClass.isEmpty() ? QString() : QStringLiteral(" and t.c_busin_class = ") + QuotedSql(WaitingClass))
        .arg(ClassA ? QStringLiteral(" and c_busin_class = 'A'") : QString())
        .arg(OperatorNumber());
}

// Override cursors are stacked, so each one set has to be taken back. The destructor does that
// when a statement throws as well.
struct TWaitCursor {
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

bool TOpenFundTradeApplyForm::LocksOn() const
{
    return GetSysParameterText(10502, QStringLiteral("0")).trimmed() == QLatin1String("1");
}

// Copies the stored lock flags into the model's ticks, one per row and in row order. The loading
// flag is up meanwhile, so that filling them is not taken for a click by the operator.
void TOpenFundTradeApplyForm::LoadLockFlags()
{
    if (!LocksOn())
        return;
    loadingLocks_ = true;
    dsInstr->Ticked.clear();
    for (int r = 0; kwqryInstr->Active() && r < kwqryInstr->RecordCount(); ++r)
        dsInstr->Ticked << (dsInstr->Raw(r, QStringLiteral("c_lock_flag")).trimmed() == QLatin1String("1"));
    loadingLocks_ = false;
}

bool TOpenFundTradeApplyForm::LockInstruction(int Date, int DailyNo)
{
    try {
        ExecuteSQL(QStringLiteral("begin") + LockStatement(Date, DailyNo, QString(), false) + QLatin1String(kBlockEnd), 20);
        // An update that matches no row is no error, so success of the statement does not prove a
        // lock. The lock is read back, and the caller explains a false answer; a failed statement
        // has already shown its message here.
        return bank::InstructionLockHeld(Date, DailyNo, {}, OperatorNumber());
    } catch (const std::exception&) {
        ShowMessageBox(QStringLiteral("提示：锁定开放式基金指令失败。"), QStringLiteral("提示"));
        return false;
    }
}

bool TOpenFundTradeApplyForm::UnlockInstruction(int Date, int DailyNo)
{
    try {
        // Limited to the operator's own instructions of that day. An update that matches nothing
        // still returns true, so kwqryInstrB_LOCK_FLAGChange checks the ownership beforehand.
        SqlExec(QStringLiteral("begin update tinstruction set c_lock_flag = '0' where l_date = :day and l_operator_no = "
                               ":op and l_daily_instruction_no = :no;") +
                    QLatin1String(kBlockEnd),
                {{QStringLiteral("day"), Date}, {QStringLiteral("op"), OperatorNumber()}, {QStringLiteral("no"), DailyNo}});
        return true;
    } catch (const std::exception&) {
        ShowMessageBox(QStringLiteral("提示：解除锁定开放式基金指令失败。"), QStringLiteral("提示"));
        return false;
    }
}

// Carries a tick on the lock cell through to the database, or puts the cell back. It is started by
// a timer after the click, so the list may have been reloaded or shortened in between, and the
// first test covers a row number that no longer exists.
void TOpenFundTradeApplyForm::kwqryInstrB_LOCK_FLAGChange(int Row, bool Ticked)
{
    if (loadingLocks_ || inLockChange_ || !LocksOn() || !kwqryInstr->Active() || Row >= kwqryInstr->RecordCount())
        return;
    inLockChange_ = true;
    // Lowers the flag on every way out, including the many early returns. While it is up, a tick
    // put back by revert cannot start the change again.
    struct TEnd {
        bool& Flag;
        ~TEnd() { Flag = false; }
    } end{inLockChange_};
    const auto raw = [&](const char* F) { return dsInstr->Raw(Row, QLatin1String(F)).trimmed(); };
    const bool own = raw("l_operator_no").toInt() == OperatorNumber();
    const int date = raw("l_date").toInt(), no = raw("l_daily_instruction_no").toInt();
    const bool basket = raw("c_instruction_type") == QLatin1String("3");
    // Sets the cell back to what it was before the click. An empty text reverts without a message,
    // which suits the unlock failure because UnlockInstruction has already spoken.
    const auto revert = [&](const char* Text) {
        dsInstr->SetTick(Row, !Ticked);
        if (*Text)
            ShowMessageBox(QString::fromUtf8(Text), QStringLiteral("提示"));
    };
    if (Ticked) {
        if (raw("c_instruction_status") != QLatin1String("1"))
            return revert("");
        if (!instructions::HasCombiAssetRight(raw("l_basecombi_id").toInt(), false))
            return revert("提示：锁定指令失败，没有组合的操作权限。");
        // The lock statement decides in the end, since the instruction may have changed since the
        // list was read. The wording depends on whether the row belongs to the operator.
        if (!LockInstruction(date, no))
            return revert(own ? "提示：锁定指令失败，指令可能已被修改、转发或撤销。" : "提示：不允许锁定分发给他人的指令。");
    } else {
        if (!own)
            return revert("提示：不允许解锁分发给他人的指令。");
        // Members of a merge stay locked together, so neither the folded row nor a member in the
        // detail view can be unlocked. Splitting the merge is the way to release them.
        if (no == -1 || FDetail)
            return revert("提示：不允许解锁合笔指令。");
        if (!UnlockInstruction(date, no))
            return revert("");
    }
    // The lock works by instruction number and so reaches other rows with the same number. For
    // this instruction type the list is read again to show their ticks as well.
    if (basket)
        QueryInstructions();
}

// Locks what it can of the rows shown, through the same statement as a single lock but restricted
// to class "A". The reload at the end shows which locks took hold, because an instruction that
// does not qualify is passed over without an error.
void TOpenFundTradeApplyForm::LockAllInstrClick()
{
    if (!kwqryInstr->Active() || kwqryInstr->IsEmpty()) {
        ShowMessageBox(QStringLiteral("没有指令存在，不能执行全部锁定操作！"), QStringLiteral("提示"));
        return;
    }
    {
        TWaitCursor wait;
        dbgrdhInstr->setUpdatesEnabled(false);
        QString block = QStringLiteral(" begin ");
        const int rows = kwqryInstr->RecordCount();
        for (int r = 0; r < rows; ++r) {
            block += LockStatement(dsInstr->Raw(r, QStringLiteral("l_date")).toInt(),
                                   dsInstr->Raw(r, QStringLiteral("l_daily_instruction_no")).toInt(), QStringLiteral("H"),
                                   true);
            // The statements are sent in portions once the text has passed 4000 characters, and
            // the last row sends the remainder. Each portion commits on its own, so those already
            // sent stay in force when a later one fails.
            if (block.size() > 4000 || r == rows - 1) {
                try {
                    ExecuteSQL(block + QLatin1String(kBlockEnd), 20);
                } catch (const std::exception&) {
                    ShowMessageBox(QStringLiteral("提示：全部锁定开放式基金指令失败。"), QStringLiteral("提示"));
                    // Leaves the loop and not the method, so that the grid's updates are switched
                    // on again and the list is reloaded.
                    break;
                }
                block = QStringLiteral(" begin ");
            }
        }
        dbgrdhInstr->setUpdatesEnabled(true);
    }
    QueryInstructions();
}

// Releases the locks of the rows shown in one statement, with a bound value per number. The
// condition on the operator leaves locks on other people's instructions untouched, so no check per
// row is needed.
void TOpenFundTradeApplyForm::UnlockAllInstrClick()
{
    if (!kwqryInstr->Active() || kwqryInstr->IsEmpty()) {
        ShowMessageBox(QStringLiteral("没有指令存在，不能执行全部解锁操作！"), QStringLiteral("提示"));
        return;
    }
    QVariantList numbers;
    for (int r = 0; r < kwqryInstr->RecordCount(); ++r)
        numbers << dsInstr->Raw(r, QStringLiteral("l_daily_instruction_no")).toLongLong();
    if (numbers.isEmpty())
        return;
    try {
        TWaitCursor wait;
        TSqlBinds values{{QStringLiteral("op"), OperatorNumber()}};
        SqlExec(QStringLiteral("begin update tinstruction set c_lock_flag = '0' where l_operator_no = :op and "
                               "c_busin_class = 'A' and l_daily_instruction_no in (") +
                    BindEach(QStringLiteral("no"), numbers, values) + QStringLiteral(");") + QLatin1String(kBlockEnd),
                values);
    } catch (const std::exception&) {
        ShowMessageBox(QStringLiteral("提示：全部解除锁定开放式基金指令失败。"), QStringLiteral("提示"));
        return;
    }
    QueryInstructions();
}

// ---------------------------------------------------------------- cash transfers

void TOpenFundTradeApplyForm::AddResultLine(QStringList& Lines, int Row, const QString& Msg) const
{
    const auto raw = [&](const char* F) { return dsInstr->Raw(Row, QLatin1String(F)).trimmed(); };
    // The same four items as the other result reports: fund, combination, message, instruction
    // number.
    Lines << raw("l_fund_id") + QLatin1Char('|') + raw("l_basecombi_id") + QLatin1Char('|') + Msg + QLatin1Char('|') +
                 raw("l_daily_instruction_no");
}

void TOpenFundTradeApplyForm::btnCashTransferClick()
{
    if (!kwqryInstr->Active() || kwqryInstr->IsEmpty())
        return;
    QList<int> rows;
    for (const QModelIndex& i : dbgrdhInstr->selectionModel()->selectedRows())
        rows << i.row();
    // Brings the rows into list order, so that work and report do not depend on the order in which
    // they were marked.
    std::sort(rows.begin(), rows.end());
    const auto raw = [this](int Row, const char* F) { return dsInstr->Raw(Row, QLatin1String(F)).trimmed(); };
    if (rows.size() > 1)
        for (int r : rows)
            if (raw(r, "l_daily_instruction_no") == QLatin1String("-1")) {
                ShowMessageBox(QString::fromUtf8(kMergedAmongSeveral), QStringLiteral("提示"));
                return;
            }
    if (rows.isEmpty())
        return;
    const int me = OperatorNumber();
    QStringList lines;
    int succeeded = 0, failed = 0;
    for (int r : rows) {
        const auto fail = [&](const QString& Text) {
            AddResultLine(lines, r, Text);
            ++failed;
        };
        // The button is on for any selection, so each row is judged here. Status "0", a foreign
        // operator, an invalid instruction and an unexecuted one each give a line with the reason,
        // and the loop goes on.
        if (raw(r, "c_cashsend_status") == QLatin1String("0")) {
            fail(QStringLiteral("划款指令状态为“无需生成”，无需下达资金划拨指令！"));
            continue;
        }
        if (raw(r, "l_operator_no").toInt() != me) {
            fail(QStringLiteral("指令执行人是:") + OperatorName(raw(r, "l_operator_no"), TNameFallback::Empty) +
                 QStringLiteral("，您没有操作这条指令的权限！"));
            continue;
        }
        if (raw(r, "c_instruction_status") != QLatin1String("1")) {
            fail(QStringLiteral("当前指令状态不为有效，无需生成资金划拨指令！"));
            continue;
        }
        if (raw(r, "c_entrust_execute_status") == QLatin1String("1")) {
            fail(QStringLiteral("当前指令未执行，无需生成资金划拨指令！"));
            continue;
        }
        QStringList messages;
        int made = 0;
        if (!instructions::SendCashTransferCommand(raw(r, "l_confirm_no"), QStringLiteral("A"), messages,
                                                   QStringLiteral("0"), 0, &made))
            return;
        // Three outcomes: no message and nothing made counts as a failure, no message with
        // something made is a success, and messages mean failure with their texts as the reason.
        // Without the count the first case would be reported as a success.
        if (messages.isEmpty() && made == 0) {
            // The execution has no settlement still to transfer: nothing went out.
            fail(QStringLiteral("该指令的执行确认没有待划款的交收记录，未生成资金划拨指令！"));
        } else if (messages.isEmpty()) {
            AddResultLine(lines, r, QStringLiteral("成功生成资金划拨指令！"));
            ++succeeded;
        } else {
            fail(messages.join(QStringLiteral("\r\n")));
        }
    }
    if (lines.isEmpty())
        return;
    const QString summary = QStringLiteral("共对[") + QString::number(rows.size()) +
                            QStringLiteral("]条指令的执行确认下达资金划拨指令，其中:\r\n\r\n成功：") +
                            QString::number(succeeded) + QStringLiteral(" 条， 失败：") + QString::number(failed) +
                            QStringLiteral(" 条");
    ShowMultiInstrResult(3, summary, &lines, GetSysParameterText(40301, QStringLiteral("0")) != QLatin1String("0"),
                         QStringLiteral("资金划拨指令下达"));
    // Only a success has changed what the list shows.
    if (succeeded > 0)
        QueryInstructions();
}

// ---------------------------------------------------------------- merges

QString TOpenFundTradeApplyForm::MergedListSql(const QString& Inner)
{
    // The columns of the list as the statement gives them, for the merges' rows.
    TKWQuery shape;
    // The condition "1 = 0" returns no rows but does give the column names and their order. The
    // merged half of the union has to deliver the same columns in the same order, and reading them
    // here keeps it in step when InstructionSql changes.
    shape.SetSyncReq(true);
    shape.SetQueryHis(FHistory);
    shape.SetSQLText(QStringLiteral("select * from (") + Inner + QStringLiteral(") z where 1 = 0"));
    shape.Open();
    QStringList columns;
    for (int i = 0; i < shape.FieldCount(); ++i) {
        const QString name = shape.Fields(i).FieldName().toLower();
        // Grouping demands an aggregate for each column. Amounts are summed, the number becomes -1
        // and the rest take the minimum. Merging members 7 and 9 with cash 100 and 250 gives one
        // row with -1, the list "7,9" and 350. For the columns CheckMergeCandidate compares, the
        // members are equal and the minimum is their common value.
        if (IsField(name, "l_daily_instruction_no"))
            columns << QStringLiteral("-1 l_daily_instruction_no");
        else if (IsField(name, "l_serial_no"))
            columns << QStringLiteral("m.l_serial_no l_serial_no");
        else if (IsField(name, "vc_instruction_nos"))
            columns << QStringLiteral("m.vc_instruction_no vc_instruction_nos");
        else if (IsField(name, "en_balance") || IsField(name, "l_amount"))
            columns << QStringLiteral("sum(i.%1) %1").arg(name);
        else
            columns << QStringLiteral("min(i.%1) %1").arg(name);
    }
    const QString member = InMerge(QStringLiteral("m.vc_instruction_no"), QStringLiteral("i.l_daily_instruction_no"));
    // The first half drops instructions that belong to an active merge, the second adds one row
    // per merge. Both use the same membership test; if they differed, an instruction could appear
    // twice or not at all.
    return QStringLiteral("select i.* from (") + Inner +
           QStringLiteral(") i where not exists (select 1 from toutmergerentrust m where m.c_status = '1' and ") + member +
           QStringLiteral(") union all select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" from (") + Inner +
           QStringLiteral(") i, toutmergerentrust m where m.c_status = '1' and ") + member +
           QStringLiteral(" group by m.l_serial_no, m.vc_instruction_no");
}

// Tells whether a row can join the merge begun by First, and puts the reason for a refusal into
// Msg. Msg must be empty on entry, because its content decides after the comparisons. An exception
// also ends as a refusal.
bool TOpenFundTradeApplyForm::CheckMergeCandidate(const RCheckMerge& First, int Row, QString& Msg)
{
    const auto raw = [&](const char* F) { return dsInstr->Raw(Row, QLatin1String(F)).trimmed(); };
    try {
        // The first difference found is the one reported. These columns must be equal because the
        // merge is later shown with a single value for each of them.
        if (raw("vc_inter_code") != First.InterCode)
            Msg = QStringLiteral("证券内码不一致，不能进行合笔");
        else if (raw("c_entrust_direction") != First.Direction)
            Msg = QStringLiteral("委托方向不一致，不能进行合笔");
        else if (raw("l_operator_no") != First.Operator)
            Msg = QStringLiteral("包含别人的指令，不能进行合笔");
        else if (raw("c_entrust_execute_status") != First.ExecuteStatus)
            Msg = QStringLiteral("执行确认状态不一致，不能进行合笔");
        else if (raw("c_exceed_flag") != First.ExceedFlag)
            Msg = QStringLiteral("巨额赎回标志不一致，不能进行合笔");
        if (!Msg.isEmpty())
            return false;
        QString rights;
        if (!CheckEntrustRights(First.Combi.toInt(), First.InterCode, First.Direction, QString(), rights,
                                QStringLiteral("A"), raw("c_invest_type"))) {
            Msg = rights + QStringLiteral("，不能进行合笔");
            return false;
        }
        // Both funds' accounts at the security's fund company for its TA type.
        const auto account = [&](const QString& Fund) {
            TKWQuery q;
            q.SetSyncReq(true);
            q.SetSQLText(QStringLiteral("select a.vc_fund_account || '|' || a.c_ta_type from tfundaccount a, tstockinfo s, "
                                        "tinvestfundinfo f where s.vc_inter_code = :code and s.l_date = :d and "
                                        "f.vc_inter_code = s.vc_inter_code and a.l_issuer_id = s.l_company_id and "
                                        "a.c_ta_type = f.c_ta_type and a.l_fund_id = :fund"));
            q.ParamByName(QStringLiteral("code")).Value = First.InterCode;
            q.ParamByName(QStringLiteral("d")).Value = First.Date.toInt();
            q.ParamByName(QStringLiteral("fund")).Value = Fund.toInt();
            q.Open();
            return q.IsEmpty() ? QString() : q.Fields(0).AsString().trimmed();
        };
        const QString mine = account(First.Fund);
        // An empty answer means that no account is kept, so two missing accounts do not count as
        // equal. Number and TA type are compared as one joined text.
        if (mine.isEmpty() || mine != account(raw("l_fund_id"))) {
            Msg = QStringLiteral("基金账户或TA类型不一致或没维护，不能进行合笔");
            return false;
        }
        if (!instructions::HasCombiAssetRight(First.Combi.toInt(), false) || First.InstructionStatus != QLatin1String("1")) {
            Msg = QStringLiteral("存在没有组合权限或无效的指令，不能进行合笔");
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        Msg = QStringLiteral("检查是否可以合笔操作失败:") + QString::fromUtf8(e.what());
        return false;
    }
}

// Merges the selected rows into one entry. The first row in list order sets the standard and the
// others are compared with it. The first refusal ends the action before anything is written, so a
// merge is made from all selected rows or not at all.
void TOpenFundTradeApplyForm::N2MergeEntrustClick()
{
    if (!kwqryInstr->Active() || kwqryInstr->IsEmpty())
        return;
    QList<int> rows;
    for (const QModelIndex& i : dbgrdhInstr->selectionModel()->selectedRows())
        rows << i.row();
    std::sort(rows.begin(), rows.end());
    if (rows.size() < 2) {
        ShowMessageBox(QStringLiteral("需要选中多条才能进行合笔操作"), QStringLiteral("提示"));
        return;
    }
    const auto raw = [this](int Row, const char* F) { return dsInstr->Raw(Row, QLatin1String(F)).trimmed(); };
    RCheckMerge first;
    QStringList numbers;
    for (int r : rows) {
        if (raw(r, "l_daily_instruction_no") == QLatin1String("-1")) {
            ShowMessageBox(QStringLiteral("分笔中不能再包含合笔记录,合笔操作失败"), QStringLiteral("提示"));
            return;
        }
        if (numbers.isEmpty()) {
            first = {raw(r, "l_date"),         raw(r, "l_fund_id"),
                     raw(r, "vc_inter_code"),  raw(r, "c_entrust_direction"),
                     raw(r, "l_basecombi_id"), raw(r, "c_instruction_status"),
                     raw(r, "l_operator_no"),  raw(r, "c_entrust_execute_status"),
                     raw(r, "c_exceed_flag")};
            // Tested for the first row only, because CheckMergeCandidate demands the same
            // direction from the others.
            if (first.Direction != QLatin1String("p") && first.Direction != QLatin1String("q") &&
                first.Direction != QLatin1String("D")) {
                ShowMessageBox(QStringLiteral("当前只支持申购、认购和赎回的合比操作"), QStringLiteral("提示"));
                return;
            }
        } else {
            QString msg;
            if (!CheckMergeCandidate(first, r, msg)) {
                ShowMessageBox(msg, QStringLiteral("提示"));
                return;
            }
        }
        // Passing the number through an integer gives plain digits without blanks, which the
        // search for ",number," in the stored list depends on.
        numbers << QString::number(raw(r, "l_daily_instruction_no").toLongLong());
    }
    SaveMergedEntrust(numbers.join(QLatin1Char(',')));
    QueryInstructions();
}

bool TOpenFundTradeApplyForm::SaveMergedEntrust(const QString& Numbers)
{
    try {
        // Date and time come from the database server and not from this machine. Status "1" makes
        // the merge active, and from then on MergedListSql folds its members.
        SqlExec(QStringLiteral("begin insert into toutmergerentrust (l_date, l_serial_no, vc_instruction_no, "
                               "l_merge_date, l_merge_time, l_merge_operator, l_split_date, l_split_time, "
                               "l_split_operator, c_status) values (to_number(to_char(sysdate, 'yyyymmdd')), "
                               "seqgeneral.nextval, :numbers, to_number(to_char(sysdate, 'yyyymmdd')), "
                               "to_number(to_char(sysdate, 'hh24miss')), :op, null, null, null, '1');") +
                    QLatin1String(kBlockEnd),
                {{QStringLiteral("numbers"), Numbers}, {QStringLiteral("op"), OperatorNumber()}});
    } catch (const std::exception& e) {
        ShowMessageBox(QStringLiteral("插入合笔委托表失败:") + QString::fromUtf8(e.what()), QStringLiteral("提示"));
        return false;
    }
    try {
        TSqlBinds values;
        QVariantList numbers;
        for (const QString& n : Numbers.split(QLatin1Char(','), Qt::SkipEmptyParts))
            numbers << n.trimmed().toLongLong();
        // Members are locked whatever the lock setting says. The block commits separately from the
        // insert before it.
        SqlExec(QStringLiteral("begin update tinstruction set c_lock_flag = '1' where l_daily_instruction_no in (") +
                    BindEach(QStringLiteral("no"), numbers, values) + QStringLiteral(") and c_instruction_status = '1';") +
                    QLatin1String(kBlockEnd),
                values);
    } catch (const std::exception& e) {
        ShowMessageBox(QStringLiteral("更新指令锁定状态失败:") + QString::fromUtf8(e.what()), QStringLiteral("提示"));
        return false;
    }
    return true;
}

void TOpenFundTradeApplyForm::N3SplitEntrustClick()
{
    if (!kwqryInstr->Active() || kwqryInstr->IsEmpty())
        return;
    const QModelIndexList selected = dbgrdhInstr->selectionModel()->selectedRows();
    // Exactly one selected row counts; none or several give -1 and the message below.
    const int row = selected.size() == 1 ? selected.front().row() : -1;
    if (row < 0 || dsInstr->Raw(row, QStringLiteral("l_daily_instruction_no")).trimmed() != QLatin1String("-1")) {
        ShowMessageBox(QStringLiteral("只能对单条合笔进行拆分操作"), QStringLiteral("提示"));
        if (selected.size() != 1)
            QueryInstructions();
        return;
    }
    try {
        SplitMergedEntrust(QString::number(dsInstr->Raw(row, QStringLiteral("l_serial_no")).toLongLong()));
    } catch (const std::exception& e) {
        ShowMessageBox(QStringLiteral("拆分合笔错误：") + QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
    QueryInstructions();
}

// Ends a merge by marking it split, with the entry kept in the table. The condition on status "1"
// makes a second split of the same merge change nothing.
bool TOpenFundTradeApplyForm::SplitMergedEntrust(const QString& SerialNo)
{
    try {
        SqlExec(QStringLiteral("begin update toutmergerentrust set l_split_date = to_number(to_char(sysdate, "
                               "'yyyymmdd')), l_split_time = to_number(to_char(sysdate, 'hh24miss')), "
                               "l_split_operator = :op, c_status = '2' where l_serial_no = :serial and c_status = '1';") +
                    QLatin1String(kBlockEnd),
                {{QStringLiteral("op"), OperatorNumber()}, {QStringLiteral("serial"), SerialNo.toLongLong()}});
    } catch (const std::exception&) {
        ShowMessageBox(QStringLiteral("更新合笔委托表失败"), QStringLiteral("提示"));
        return false;
    }
    // When the setting is not "0", the members keep their locks and the operators release them.
    // Only at "0", where the grid offers no lock column, are they released here.
    if (GetSysParameterText(10502, QStringLiteral("0")).trimmed() != QLatin1String("0"))
        return true;
    try {
        // The merge is found by its serial number without a test of its status, since the block
        // before has already set that to "2".
        SqlExec(QStringLiteral("begin update tinstruction set c_lock_flag = '0' where c_instruction_status = '1' and "
                               "exists (select 1 from toutmergerentrust m where m.l_serial_no = :serial and ") +
                    InMerge(QStringLiteral("m.vc_instruction_no"), QStringLiteral("tinstruction.l_daily_instruction_no")) +
                    QStringLiteral(");") + QLatin1String(kBlockEnd),
                {{QStringLiteral("serial"), SerialNo.toLongLong()}});
    } catch (const std::exception& e) {
        ShowMessageBox(QStringLiteral("更新指令锁定状态失败:") + QString::fromUtf8(e.what()), QStringLiteral("提示"));
        return false;
    }
    return true;
}

// Confirms a merge as a whole. The grid holds one folded row with summed amounts, so the members
// are read from the database and each is checked and sent with its own figures. A single member
// that may not go on stops the merge before the first is sent.
void TOpenFundTradeApplyForm::ExecuteMergedInstruction(const QString& Numbers)
{
    QVariantList numbers;
    for (const QString& n : Numbers.split(QLatin1Char(','), Qt::SkipEmptyParts))
        numbers << n.trimmed().toLongLong();
    if (numbers.isEmpty())
        return;
    TKWQuery q;
    q.SetSyncReq(true);
    TSqlBinds values;
    // The column aliases are those that AddExecutionLine and SendExecution ask their reader for,
    // vc_other_inter_name included. Only lines in status "1" are taken.
    SetBoundSql(
        q,
        QStringLiteral("select b.l_daily_instruction_no, b.l_index_daily_modify, b.l_fund_id, b.l_basecombi_id, "
                       "b.c_invest_type, b.vc_inter_code, c.c_market_no, c.vc_report_code, b.c_entrust_direction, "
                       "b.en_balance, b.l_amount, b.en_price1, b.c_exceed_flag, b.vc_other_inter_code vc_other_inter_name, "
                       "b.c_fund_bonus_type, b.l_trade_date, b.c_full_flag, b.l_date from tinstructionstock b, tstockinfo c "
                       "where b.vc_inter_code = c.vc_inter_code and b.c_instruction_status = '1' and "
                       "b.l_daily_instruction_no in (") +
            BindEach(QStringLiteral("no"), numbers, values) +
            QStringLiteral(") order by b.l_daily_instruction_no, b.l_index_daily_modify"),
        values);
    q.Open();
    const int count = q.RecordCount();
    const auto text = [&q](int Row, const char* F) {
        return q.TextAt(Row, q.FieldByName(QLatin1String(F)).Index()).trimmed();
    };
    const QString limitRule = GetSysParameterText(60652, QStringLiteral("2"));
    QStringList lines;
    TExecutionCounts counts;
    for (int r = 0; r < count; ++r) {
        const QString fund = text(r, "l_fund_id"), combi = text(r, "l_basecombi_id"), no = text(r, "l_daily_instruction_no"),
                      modify = text(r, "l_index_daily_modify"), code = text(r, "vc_inter_code"),
                      direction = text(r, "c_entrust_direction");
        const double balance = text(r, "en_balance").toDouble();
        QString limitWarning;
        if (direction == QLatin1String("p")) {
            const double limit = GetPurchaseLimit(code);
            QString accounts;
            if (!FloatEqual(limit, 0) && !CheckPurchaseLimit(fund, code, accounts, limit, balance)) {
                if (limitRule == QLatin1String("2")) {
                    // The limit is tested for each member by itself. A refused member keeps its
                    // line, so the dialog can show the reason, and the test after the dialog then
                    // stops the merge.
                    lines << CheckLine(fund, combi,
                                       QStringLiteral("在账户[%1]上的申购超过当日的上限[%2%3]，不能执行确认！")
                                           .arg(accounts, bank::GroupedNumber(limit, 2), SecurityCurrency(code)),
                                       "1", "X", "2", no, modify);
                    ++counts.Refused;
                    continue;
                }
                limitWarning = QStringLiteral("超过申购限额，是否继续？");
            }
        }
        AddExecutionLine([&](const char* F) { return text(r, F); }, balance, limitWarning, "X", lines, counts);
    }
    const QString summary = ExecutionSummary(
        QStringLiteral("合笔共包含了[") + QString::number(count) + QStringLiteral("]个指令："), counts);
    const bool investTypes = GetSysParameterText(40301, QStringLiteral("0")) != QLatin1String("0");
    const QString caption = QStringLiteral("开放式基金执行确认提示");
    // Members that are gone or no longer valid leave no lines, and the action ends here without a
    // message.
    if (lines.isEmpty() || !ShowMultiInstrResult(4, summary, &lines, investTypes, caption))
        return;
    // Whole or not at all: every line allowed or accepted by the operator.
    for (const QString& line : lines) {
        const QString decision = Item(line, 3, QLatin1Char('|'));
        const QString chosen = Item(GetDelimitedItem(line, 0, QLatin1Char('^')), 4, QLatin1Char('|'));
        if (decision != QLatin1String("0") && !(decision == QLatin1String("2") && chosen == QLatin1String("0"))) {
            ShowMessageBox(QStringLiteral("存在不能继续的分笔指令，合笔记录不能进行执行确认！"), QStringLiteral("提示"));
            return;
        }
    }
    QVariant next;
    // One number from the sequence is sent with each member and ties their confirmations together.
    SelectSqlValue(QStringLiteral("select seqgeneral.nextval from dual"), 0, next);
    const QString batch = QString::number(next.toLongLong());
    const QString remark = GetDelimitedItem(lines.front(), 2, QLatin1Char('^'));
    QStringList results;
    QList<int> confirmed;
    bool failed = false;
    {
        TButtonHold hold(kwbtbtnOk);
        for (int i = 0; i < lines.size(); ++i) {
            const QString part1 = GetDelimitedItem(lines[i], 1, QLatin1Char('^'));
            const QString no = Item(part1, 1, QLatin1Char('|')), modify = Item(part1, 2, QLatin1Char('|'));
            int row = -1;
            for (int r = 0; r < count && row < 0; ++r)
                if (text(r, "l_daily_instruction_no") == no && text(r, "l_index_daily_modify") == modify)
                    row = r;
            // The remark is taken from the first line and given to the rest, so a remark on the
            // merge reaches each member's confirmation.
            const QString line = GetDelimitedItem(lines[i], 0, QLatin1Char('^')) + QLatin1Char('^') + part1 +
                                 QLatin1Char('^') + remark;
            const QString result = Item(line, 0, QLatin1Char('|')) + QLatin1Char('|') + Item(line, 1, QLatin1Char('|'));
            QString msg;
            if (row >= 0 && SendExecution(
                                line, [&](const char* F) { return text(row, F); }, batch, msg) == 0) {
                confirmed << row;
                results << result + QLatin1Char('|') + QStringLiteral("确认已成功 ") + msg + QLatin1Char('|') + no;
                continue;
            }
            results << result + QLatin1Char('|') + QStringLiteral("确认失败：") + msg + QLatin1Char('|') + no;
            failed = true;
            // The merge is confirmed whole or not at all: the lines before are taken back.
            for (int c : confirmed) {
                QString back;
                const bool ok = RollbackExecution(text(c, "l_daily_instruction_no"), text(c, "l_index_daily_modify"), back,
                                                  text(c, "l_date"), text(c, "l_basecombi_id")) == 0;
                results << text(c, "l_fund_id") + QLatin1Char('|') + text(c, "l_basecombi_id") + QLatin1Char('|') +
                               (ok ? QStringLiteral("回溯成功 ") : QStringLiteral("回溯失败：")) + back + QLatin1Char('|') +
                               text(c, "l_daily_instruction_no");
            }
            break;
        }
    }
    ShowMultiInstrResult(3, failed ? QStringLiteral("合笔执行确认失败") : QStringLiteral("合笔执行确认成功"), &results,
                         investTypes, caption);
    QueryInstructions();
}

// Revokes a merge member by member in order of their numbers. A member that was not executed or
// whose cash linkage fails ends the loop, and those after it are left untouched; a rollback that
// fails is reported and the loop goes on.
void TOpenFundTradeApplyForm::RevokeMergedInstruction(const QString& Numbers)
{
    QVariantList numbers;
    for (const QString& n : Numbers.split(QLatin1Char(','), Qt::SkipEmptyParts))
        numbers << n.trimmed().toLongLong();
    if (numbers.isEmpty())
        return;
    TKWQuery q;
    q.SetSyncReq(true);
    TSqlBinds values;
    // The outer join keeps members without an active confirmation, with confirmation number 0, so
    // that they are reported and not silently missing.
    SetBoundSql(q,
                QStringLiteral("select b.l_daily_instruction_no, b.l_index_daily_modify, b.l_fund_id, b.l_basecombi_id, "
                               "b.c_entrust_execute_status, b.c_instruction_status, b.l_date, nvl(c.l_confirm_no, 0) "
                               "l_confirm_no from tinstructionstock b, (select * from toutconfirm where "
                               "c_busin_pro_type = '1' and c_status = '1') c where c.l_daily_instruction_no(+) = "
                               "b.l_daily_instruction_no and c.l_index_daily_modify(+) = b.l_index_daily_modify and "
                               "b.c_instruction_status in ('1', '2', '3') and b.l_daily_instruction_no in (") +
                    BindEach(QStringLiteral("no"), numbers, values) +
                    QStringLiteral(") order by b.l_daily_instruction_no, b.l_index_daily_modify"),
                values);
    q.Open();
    const auto text = [&q](int Row, const char* F) {
        return q.TextAt(Row, q.FieldByName(QLatin1String(F)).Index()).trimmed();
    };
    const bool linkage = GetSysParameterText(60301, QStringLiteral("0")) == QLatin1String("1");
    QStringList lines;
    {
        TButtonHold hold(kwbtnBK);
        for (int r = 0; r < q.RecordCount(); ++r) {
            const QString fund = text(r, "l_fund_id"), combi = text(r, "l_basecombi_id"),
                          no = text(r, "l_daily_instruction_no");
            const auto add = [&](const QString& Text) {
                lines << fund + QLatin1Char('|') + combi + QLatin1Char('|') + Text + QLatin1Char('|') + no;
            };
            if (text(r, "c_entrust_execute_status") != QLatin1String("3")) {
                add(QStringLiteral("指令未执行，不能回溯！"));
                break;
            }
            // The cash side is told before the rollback, while the confirmation still exists. Both
            // a false answer and a returned message keep the rollback from happening.
            if (linkage) {
                QStringList messages;
                if (!instructions::NotifyCashLinkage(text(r, "l_confirm_no"), QStringLiteral("A"), 1, messages)) {
                    add(QStringLiteral("回溯失败：资金联动函数异常"));
                    break;
                }
                if (!messages.isEmpty()) {
                    add(QStringLiteral("回溯失败：资金联动异常"));
                    break;
                }
            }
            QString msg;
            if (RollbackExecution(no, text(r, "l_index_daily_modify"), msg, text(r, "l_date"), combi) == 0)
                add(QStringLiteral("回溯成功 ") + msg);
            else
                add(QStringLiteral("回溯失败：") + msg);
        }
    }
    if (!lines.isEmpty())
        ShowMultiInstrResult(3, QStringLiteral("开放式基金合笔撤销确认结果"), &lines,
                             GetSysParameterText(40301, QStringLiteral("0")) != QLatin1String("0"),
                             QStringLiteral("开放式基金合笔撤销确认提示"));
    QueryInstructions();
}

// Switches between the list and the members of the current merged row, and back. The mode lives in
// FDetail and FDetailNumbers, which QueryInstructions reads, so both are set before the reload.
void TOpenFundTradeApplyForm::N1Click()
{
    if (!kwqryInstr->Active())
        return;
    const QModelIndex current = dbgrdhInstr->currentIndex();
    // Differs from the key in QueryInstructions by using the member list, because merged rows all
    // carry the number -1 and would be hard to tell apart.
    const auto key = [this](int Row) {
        return dsInstr->Raw(Row, QStringLiteral("vc_instruction_nos")).trimmed() + QLatin1Char(';') +
               dsInstr->Raw(Row, QStringLiteral("l_index_daily_modify")).trimmed() + QLatin1Char(';') +
               dsInstr->Raw(Row, QStringLiteral("l_basecombi_id")).trimmed();
    };
    if (!FDetail) {
        if (!current.isValid())
            return;
        const QString numbers = dsInstr->Raw(current.row(), QStringLiteral("vc_instruction_nos")).trimmed();
        // A plain row has a blank here and a merge of two or more has a comma, so Space does
        // nothing on a plain row.
        if (!numbers.contains(QLatin1Char(',')))
            return;
        FDetail = true;
        FDetailNumbers = numbers;
        FDetailKey = key(current.row());
        QueryInstructions();
        return;
    }
    FDetail = false;
    QueryInstructions();
    // The cursor was on a member, which the folded list does not show, so the merged row is looked
    // up by the key saved on the way in.
    for (int r = 0; r < kwqryInstr->RecordCount(); ++r)
        if (key(r) == FDetailKey) {
            dbgrdhInstr->selectionModel()->setCurrentIndex(dsInstr->index(r, 0),
                                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            break;
        }
}

// ---------------------------------------------------------------- fax forms and trade ticket

int TOpenFundTradeApplyForm::CheckNoMergedRowSelected()
{
    const QModelIndexList selected = dbgrdhInstr->selectionModel()->selectedRows();
    // A single row passes even if it is merged; the rule is against mixing merged rows into a
    // larger selection.
    if (selected.size() < 2)
        return 0;
    for (const QModelIndex& i : selected)
        if (dsInstr->Raw(i.row(), QStringLiteral("l_daily_instruction_no")).trimmed() == QLatin1String("-1")) {
            ShowMessageBox(QString::fromUtf8(kMergedAmongSeveral), QStringLiteral("提示"));
            return -1;
        }
    return 0;
}

bool TOpenFundTradeApplyForm::CheckFaxSelection()
{
    QList<int> rows;
    for (const QModelIndex& i : dbgrdhInstr->selectionModel()->selectedRows())
        rows << i.row();
    // One row has nothing to conflict with, so a single merged instruction can be faxed.
    if (rows.size() < 2)
        return true;
    std::sort(rows.begin(), rows.end());
    const QString market = dsInstr->Raw(rows.first(), QStringLiteral("c_market_no")).trimmed();
    for (int r : rows)
        if (dsInstr->Raw(r, QStringLiteral("c_market_no")).trimmed() != market) {
            ShowMessageBox(QStringLiteral("一次打印多个传真时不能既包含场外又包含境外场外"), QStringLiteral("提示"));
            return false;
        }
    for (int r : rows)
        if (dsInstr->Raw(r, QStringLiteral("l_daily_instruction_no")).trimmed() == QLatin1String("-1")) {
            ShowMessageBox(QStringLiteral("一次打印多个传真时不能包含合笔传真"), QStringLiteral("提示"));
            return false;
        }
    return true;
}

void TOpenFundTradeApplyForm::kwbtbtnPrintClick()
{
    PrintFaxes(QStringLiteral("0"));
}

void TOpenFundTradeApplyForm::kwbtbtnPrintCanleClick()
{
    PrintFaxes(QStringLiteral("1"));
}

// Collects the selected rows into a batch, has the fax documents made from it and shows the first
// one. Kind "0" is an application and "1" a cancellation, and the rights and the input asked for
// depend on it.
void TOpenFundTradeApplyForm::PrintFaxes(const QString& Kind)
{
    if (!kwqryInstr->Active() || kwqryInstr->IsEmpty() || !CheckFaxSelection())
        return;
    QList<int> rows;
    for (const QModelIndex& i : dbgrdhInstr->selectionModel()->selectedRows())
        rows << i.row();
    std::sort(rows.begin(), rows.end());
    if (rows.isEmpty())
        return;
    const auto raw = [this](int Row, const char* F) { return dsInstr->Raw(Row, QLatin1String(F)).trimmed(); };
    const bool cancel = Kind == QLatin1String("1");
    QStringList applyNos;
    const int current = dbgrdhInstr->currentIndex().isValid() ? dbgrdhInstr->currentIndex().row() : rows.first();
    if (cancel && raw(current, "c_market_no") != QLatin1String("8")) {
        QString numbers = QStringLiteral("原撤销交易申请单编号");
        if (!InputTextBox(numbers, numbers, QStringLiteral("请输入")))
            return;
        applyNos = numbers.split(QLatin1Char(','));
        // One number is required per row, in list order, since the k-th number goes to the k-th
        // row below. Empty items count as well, so "a,,b" stands for three rows.
        if (applyNos.size() != rows.size()) {
            ShowMessageBox(QStringLiteral("输入的原撤销交易申请单编号个数与选择的指令数量不符！"), QStringLiteral("提示"));
            return;
        }
    }
    const int me = OperatorNumber();
    TPrintBatchInstr batch;
    for (int k = 0; k < rows.size(); ++k) {
        const int r = rows[k];
        TInstr in;
        const bool merged = raw(r, "l_daily_instruction_no") == QLatin1String("-1");
        // A merged row passes its whole member list, because -1 would not identify an instruction.
        in.InstrNo = merged ? raw(r, "vc_instruction_nos") : raw(r, "l_daily_instruction_no");
        in.ModifyIndex = raw(r, "l_index_daily_modify");
        in.FundId = raw(r, "l_fund_id");
        in.CombiId = raw(r, "l_basecombi_id");
        in.InterCode = raw(r, "vc_inter_code");
        in.InstrDate = raw(r, "l_date");
        in.Balance = raw(r, "en_balance").toDouble();
        in.Direction = raw(r, "c_entrust_direction");
        in.ExecStatus = raw(r, "c_entrust_execute_status");
        // value() gives an empty text for a missing index, which is the case for applications and
        // for market "8", where no numbers were asked for.
        in.RevokedApplyNo = applyNos.value(k).trimmed();
        const bool mine = instructions::HasCombiAssetRight(in.CombiId.toInt(), false) &&
                          raw(r, "l_operator_no").toInt() == me;
        // A cancellation asks for the operator's own row and a direction other than "z"; an
        // application asks for the own row in status "1".
        in.CanOperate = cancel ? mine && in.Direction != QLatin1String("z")
                               : mine && raw(r, "c_instruction_status") == QLatin1String("1");
        batch << in;
    }
    QString keys, files, groups;
    MakeFaxDocuments(batch, Kind, keys, files, QStringLiteral("0"), QStringLiteral("0"), groups);
    // The text "False" is the sign that no documents were made, so it must not be read as a file
    // name.
    if (files == QLatin1String("False"))
        return;
    const QStringList made = files.section(QLatin1Char('^'), 0, 0).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    if (made.isEmpty())
        return;
    // The forms are seen before they go: the batch document in the print view, which prints
    // and faxes it.
    orders::ShowPrintView(made.first(), QStringLiteral("打印预览"), true, true, this);
    // Removes the files once the print view has returned. The first one goes in each case; later
    // ones stay if their name contains the summary ending.
    for (int i = 0; i < made.size(); ++i)
        if (i == 0 || !made[i].contains(QLatin1String("汇总.doc")))
            QFile::remove(made[i]);
}

void TOpenFundTradeApplyForm::mnFaxToFundClick()
{
    FFaxToBank = false;
    // Sets both marks explicitly. Clicking the entry that is already on has just toggled it off,
    // and this turns it on again.
    mnFaxToFund->setChecked(true);
    mnFaxToBank->setChecked(false);
}

void TOpenFundTradeApplyForm::mnFaxBankClick()
{
    FFaxToBank = true;
    mnFaxToFund->setChecked(false);
    mnFaxToBank->setChecked(true);
}

namespace {

// yyyymmdd as the year, "年", the month and "日" without leading zeros.
QString TicketDate(int Date)
{
    const QDate d = DateFromInt(Date);
    return d.isValid() ? QStringLiteral("%1年%2月%3日").arg(d.year()).arg(d.month()).arg(d.day()) : QString();
}

}  // namespace

// Makes the trade ticket of the current row from a template and opens it for printing. The paths
// come from the operator's parameters, and the templates lie in a folder per fund.
void TOpenFundTradeApplyForm::Button1Click()
{
    const QModelIndex at = dbgrdhInstr->currentIndex();
    if (!kwqryInstr->Active() || kwqryInstr->IsEmpty() || !at.isValid()) {
        ShowMessageBox(QStringLiteral("请选中要生成交易单的记录!"), QStringLiteral("提示"));
        return;
    }
    QString saves, templates;
    GetOperatorParam(QStringLiteral("OutMarket"), QStringLiteral("edtSavePath"), QString(), saves);
    GetOperatorParam(QStringLiteral("OutMarket"), QStringLiteral("edtTemplatePath"), QString(), templates);
    if (saves.trimmed().isEmpty() || templates.trimmed().isEmpty()) {
        ShowMessageBox(QStringLiteral("请在参数定制界面中配置交易单及交易单模板路径参数!"), QStringLiteral("提示"));
        return;
    }
    const int r = at.row();
    const auto raw = [this, r](const char* F) { return dsInstr->Raw(r, QLatin1String(F)).trimmed(); };
    // The line's amounts and texts as stored.
    TKwDataSet line;
    line.SetSyncReq(true);
    line.SetSQLText(QStringLiteral("select b.l_amount, b.en_balance, b.en_price1, b.l_trade_date, b.c_full_flag, "
                                   "a.vc_summary from tinstruction a, tinstructionstock b where a.l_date = b.l_date and "
                                   "a.l_daily_instruction_no = b.l_daily_instruction_no and a.l_index_daily_modify = "
                                   "b.l_index_daily_modify and b.l_date = :day and b.l_daily_instruction_no = :no and "
                                   "b.l_index_daily_modify = :modify"));
    line.ParamByName(QStringLiteral("day")).Value = raw("l_date").toInt();
    line.ParamByName(QStringLiteral("no")).Value = raw("l_daily_instruction_no").toInt();
    line.ParamByName(QStringLiteral("modify")).Value = raw("l_index_daily_modify").toInt();
    line.Open();
    // A missing row or field gives an empty text, which becomes 0 or a blank in the ticket instead
    // of failing.
    const auto stored = [&line](const char* F) {
        TKwField* f = line.IsEmpty() ? nullptr : line.FindField(QLatin1String(F));
        return f ? f->AsString().trimmed() : QString();
    };
    const QString fund = raw("l_fund_id"), direction = raw("c_entrust_direction");
    const auto folder = [](const QString& Path) { return ProgramFile(Path.trimmed()); };
    QString templateFile, configFile, output;
    // Only subscription "p" and redemption "q" have templates. For another direction the file
    // names stay empty, and the check below ends the action.
    if (direction == QLatin1String("p") || direction == QLatin1String("q")) {
        const QString kind = direction == QLatin1String("p") ? QStringLiteral("开基申购") : QStringLiteral("开基赎回");
        templateFile = folder(templates) + QLatin1Char('/') + fund + QLatin1Char('/') + kind +
                       QStringLiteral("传真模板.dotx");
        configFile = folder(templates) + QLatin1Char('/') + fund + QLatin1Char('/') + kind +
                     QStringLiteral("传真模板.dotcfg");
        output = folder(saves) + QLatin1Char('/') + kind + QStringLiteral("交易传真");
    }
    for (const QString& f : {templateFile, configFile})
        if (f.isEmpty() || !QFileInfo::exists(f)) {
            ShowMessageBox(QStringLiteral("未找到文件:") + QDir::toNativeSeparators(f) + QStringLiteral(",请确认文件存在!"),
                           QStringLiteral("提示"));
            return;
        }
    // A data set with a single row hands the values to the template. The field names and those
    // used by "set" must agree.
    auto ds = std::make_unique<TKwDataSet>();
    for (const char* name : {"l_date", "VC_REPORT_CODE", "VC_STOCK_NAME", "C_ENTRUST_DIRECTION", "l_AMOUNT", "EN_BALANCE",
                             "EN_PRICE1", "L_TRADE_DATE", "L_DAILY_INSTRUCTION_NO"})
        ds->AddField(QLatin1String(name), kwfield::ftString, 50);
    ds->AddField(QStringLiteral("VC_MEMO"), kwfield::ftString, 256);
    ds->CreateDataSet();
    ds->Append();
    // A fixed locale keeps the figures the same on each machine: 1234.5 is written as "1,234.50"
    // whatever the system settings.
    const QLocale english(QLocale::English);
    const auto set = [&ds](const char* F, const QString& V) { ds->FieldByName(QLatin1String(F)).SetValue(V); };
    set("L_DAILY_INSTRUCTION_NO", raw("l_daily_instruction_no"));
    set("l_date", TicketDate(raw("l_date").toInt()));
    set("L_TRADE_DATE", TicketDate(stored("l_trade_date").toInt()));
    set("VC_REPORT_CODE", SecurityReportCode(raw("vc_inter_code")));
    set("VC_STOCK_NAME", StockName(raw("vc_inter_code"), TNameFallback::Empty));
    set("l_AMOUNT", stored("c_full_flag") == QLatin1String("1") ? QStringLiteral("全部赎回")
                                                                : english.toString(stored("l_amount").toDouble(), 'f', 2));
    set("EN_BALANCE", english.toString(stored("en_balance").toDouble(), 'f', 2));
    set("EN_PRICE1", QString::number(stored("en_price1").toDouble(), 'f', 4));
    set("VC_MEMO", stored("vc_summary"));
    set("C_ENTRUST_DIRECTION", direction == QLatin1String("p") ? QStringLiteral("申购") : QStringLiteral("赎回"));
    ds->Post();
    QDir().mkpath(output);
    const QString document = output + QLatin1Char('/') + raw("l_daily_instruction_no") + QStringLiteral(".docx");
    QString error;
    if (!orders::FillDotTemplateFromDataSet(templateFile, configFile, document, error, true, *ds))
        ShowMessageBox(QStringLiteral("错误信息:") + error, QString());
    orders::ShowPrintView(document, QStringLiteral("打印预览"), true, true, this);
}

// Reports the executions of the selected rows to the cash side. It follows the pattern of
// btnCashTransferClick: sort, judge each row, collect lines and counts, show one report and reload
// if something succeeded.
void TOpenFundTradeApplyForm::kwbtnGXCashLinkedClick()
{
    if (!kwqryInstr->Active() || kwqryInstr->IsEmpty() || CheckNoMergedRowSelected() != 0)
        return;
    QList<int> rows;
    for (const QModelIndex& i : dbgrdhInstr->selectionModel()->selectedRows())
        rows << i.row();
    std::sort(rows.begin(), rows.end());
    const auto raw = [this](int Row, const char* F) { return dsInstr->Raw(Row, QLatin1String(F)).trimmed(); };
    const int me = OperatorNumber();
    QStringList lines;
    int succeeded = 0, failed = 0;
    for (int r : rows) {
        const auto fail = [&](const QString& Text) {
            AddResultLine(lines, r, Text);
            ++failed;
        };
        const QString linked = raw(r, "c_gx_cash_linked_status");
        if (linked != QLatin1String("1") && linked != QLatin1String("-1")) {
            fail(QStringLiteral("指令无需进行资金联动！"));
            continue;
        }
        if (raw(r, "l_operator_no").toInt() != me) {
            fail(QStringLiteral("指令执行人是:") + OperatorName(raw(r, "l_operator_no"), TNameFallback::Empty) +
                 QStringLiteral("，您没有操作这条指令的权限！"));
            continue;
        }
        if (raw(r, "c_instruction_status") != QLatin1String("1")) {
            fail(QStringLiteral("当前指令状态不为有效，无需资金联动！"));
            continue;
        }
        if (raw(r, "c_entrust_execute_status") == QLatin1String("1")) {
            fail(QStringLiteral("当前指令未执行，无需资金联动！"));
            continue;
        }
        QStringList messages;
        if (!instructions::NotifyCashLinkage(raw(r, "l_confirm_no"), QStringLiteral("A"), 0, messages))
            return;
        // An answer without messages is the success; the messages, if there are some, become the
        // reason in the report.
        if (messages.isEmpty()) {
            AddResultLine(lines, r, QStringLiteral("成功进行资金联动！"));
            ++succeeded;
        } else {
            fail(messages.join(QStringLiteral("\r\n")));
        }
    }
    if (lines.isEmpty())
        return;
    const QString summary = QStringLiteral("共对[") + QString::number(rows.size()) +
                            QStringLiteral("]条指令的执行确认下达资金联动指令，其中:\r\n\r\n成功：") +
                            QString::number(succeeded) + QStringLiteral(" 条， 失败：") + QString::number(failed) +
                            QStringLiteral(" 条");
    ShowMultiInstrResult(3, summary, &lines, GetSysParameterText(40301, QStringLiteral("0")) != QLatin1String("0"),
                         QStringLiteral("资金联动指令下达"));
    if (succeeded > 0)
        QueryInstructions();
}

}  // namespace otc
