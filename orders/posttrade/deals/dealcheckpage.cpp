/*
 * Supplies the common machinery of a list page and the texts its cells show. The constructor
 * builds a button bar, a grid over one query and a bottom strip, and sends the query button, F5
 * and the refresh timer to the descendant's RefreshList. btnQueryClick turns the answer of the
 * condition dialog into ConditionText, CombiList and HistoryFlag and then refreshes.
 * OpenKeepingRow runs a statement with that HistoryFlag, finds the former row again by its key and
 * reports the row change, so buttons that depend on the current row can follow.
 */
#include "orders/posttrade/deals/dealcheckpage.h"

#include "framework/ui/controls/datagrid.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/forms/gridprint.h"
#include "framework/ui/forms/windowmessages.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "instructions/engine/instrcache.h"
#include "orders/posttrade/fixedincomedealdef.h"
#include "orders/posttrade/sqltextview.h"
#include "orders/services/views/formqueryclientdatabase.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace orders {

namespace cache = instructions::cache;

// The type test comes first because the cast below is valid only for this event. True is returned
// for any dialog key, even when no button answers it, so the event is not handed on.
bool TakeDealDialogKey(QWidget* Page, QEvent* Event)
{
    if (WindowMessageOf(Event->type()) != dealmsg::DialogKey)
        return false;
    // Focus keys are the focused control's own; the page answers its default and cancel buttons.
    const int key = static_cast<TDeskShortcutEvent*>(Event)->KeyCode;
    // The search covers nested children too, and the first visible, enabled match wins. A cancel
    // button is known by its dynamic property "cancel", a default button by isDefault.
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)
        for (QPushButton* b : Page->findChildren<QPushButton*>())
            if (b->isVisible() && b->isEnabled() &&
                ((key == Qt::Key_Escape) ? b->property("cancel").toBool() : b->isDefault())) {
                b->click();
                // One key presses one button. Leaving at once also keeps the loop from touching
                // the other buttons after a click handler has run.
                break;
            }
    return true;
}

QString DealCellText(const QString& F, const QString& V, const QString& InterCode, bool& Handled)
{
    // Set first and taken back at the end, so a known field with an empty text, such as operator
    // 0, still counts as handled.
    Handled = true;
    if (IsField(F, "l_fund_id"))
        return cache::FundName(V.toInt());
    if (IsField(F, "l_basecombi_id"))
        return CombiAssetName(V.toInt());
    if (IsField(F, "vc_inter_code")) {
        const RStockinfo* s = cache::Stock(V);
        return s ? cache::Text(s->ReportCode) : QString();
    }
    if (IsField(F, "vc_stock_name")) {
        const RStockinfo* s = cache::Stock(V);
        return s ? cache::Text(s->Name) : QString();
    }
    // The only field that needs InterCode: the name of a direction is looked up by market and code
    // together.
    if (IsField(F, "c_entrust_direction")) {
        QString market = cache::StockMarket(InterCode);
        if (market.isEmpty())
            market = QStringLiteral("1");
        const REntrustDirection* d = cache::Direction(market, V);
        return d ? cache::Text(d->Name) : QString();
    }
    if (IsField(F, "c_invest_type"))
        return cache::DictionaryText(40351, V);
    // toInt gives 0 for text that is no number, so such text shows blank just as 0 does. The same
    // holds for the counterparties below.
    if (IsField(F, "l_operator_no") || IsField(F, "l_input_operator") || IsField(F, "l_check_operator")) {
        if (V.toInt() == 0)
            return QString();
        QString name;
        GetOperatorName(V, name);
        return name;
    }
    if (IsField(F, "l_trade_rival_no") || IsField(F, "l_rival_id")) {
        const int no = V.toInt();
        return no == 0 ? QString() : TradeRivalName(no);
    }
    Handled = false;
    return QString();
}

QString DealPriceText(const QVariant& Value, const QString& InterCode, int Decimals)
{
    // Caught before the conversion: blank text would become 0 there and read as "市价".
    if (Value.isNull() || Value.toString().trimmed().isEmpty())
        return QString();
    const double p = Value.toDouble();
    if (p == 0)
        return QStringLiteral("市价");
    // Written as a negation so that a value that is not a number ends here too, along with those
    // below 0.
    if (!(p > 0))
        return QString();
    // A negative tick means the code gave no decimals. A tick of 3 gives the mask "#,##0.000"; a
    // tick of -1 with Decimals 4 gives "#,##0.0000"; 0 decimals leave out the point.
    const int tick = StockPriceDecimals(InterCode.trimmed());
    const int decimals = tick >= 0 ? tick : Decimals;
    return FormatFloatMask(p, decimals > 0 ? QStringLiteral("#,##0.") + QString(decimals, u'0') : QStringLiteral("#,##0"));
}

TDealCheckPage::TDealCheckPage(QWidget* Owner, const QString& PageMode, const char* Name) : TKwForm(Owner), Mode(PageMode)
{
    setObjectName(QLatin1String(Name));
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QWidget(Client());
    bar->setObjectName(QStringLiteral("pnlTop"));
    barRow_ = new QHBoxLayout(bar);
    barRow_->setContentsMargins(4, 2, 4, 2);
    outer->addWidget(bar);
    btnQuery = AddButton("btnQuery", "高级查询");
    btnRefresh = AddButton("btnRefresh", "查询");
    btnPrint = AddButton("btnPrint", "打印");
    btnExport = AddButton("btnExport", "导出");
    btnCheck = AddButton("btnCheck", "复核");
    btnCheck->hide();
    btnBack = AddButton("btnBack", "撤单");

    kwqyApplyExeInfo = new TKWQuery(this);
    kwqyApplyExeInfo->setObjectName(QStringLiteral("kwqyApplyExeInfo"));
    kwqyApplyExeInfo->SetSyncReq(true);
    dsApplyExeInfo = new TViewGridModel(kwqyApplyExeInfo, this);
    dbgdExecuteInfo = new QTableView(Client());
    dbgdExecuteInfo->setObjectName(QStringLiteral("dbgdExecuteInfo"));
    dbgdExecuteInfo->setModel(dsApplyExeInfo);
    dbgdExecuteInfo->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgdExecuteInfo->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgdExecuteInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Enabling sorting sorts at once by the section the indicator shows. With -1 set beforehand no
    // column is chosen until a header is clicked.
    dbgdExecuteInfo->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    dbgdExecuteInfo->setSortingEnabled(true);
    dbgdExecuteInfo->verticalHeader()->hide();
    dbgdExecuteInfo->setItemDelegate(new TRowColourDelegate(dbgdExecuteInfo));
    outer->addWidget(dbgdExecuteInfo, 1);

    auto* bottom = new QWidget(Client());
    bottom->setObjectName(QStringLiteral("pnlBottom"));
    auto* bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(4, 0, 4, 0);
    pnl = new QWidget(bottom);
    pnl->setObjectName(QStringLiteral("pnl"));
    filterRow_ = new QHBoxLayout(pnl);
    filterRow_->setContentsMargins(0, 0, 0, 0);
    bottomRow->addWidget(pnl);
    bottomRow->addStretch();
    pnlRefresh = new QWidget(bottom);
    pnlRefresh->setObjectName(QStringLiteral("pnlRefresh"));
    auto* refreshRow = new QHBoxLayout(pnlRefresh);
    refreshRow->setContentsMargins(0, 0, 0, 0);
    chkAutoRefresh = new TKwCheckBox(QStringLiteral("自动刷新 频率        秒"), pnlRefresh);
    chkAutoRefresh->setObjectName(QStringLiteral("chkAutoRefresh"));
    seInterval = new TSpinEdit(pnlRefresh);
    seInterval->setObjectName(QStringLiteral("seInterval"));
    // 0 may be typed; it is set back to 1.
    seInterval->setRange(0, 999);
    // The value is set before valueChanged is connected, so seIntervalChange does not run for it
    // and the timer gets its 5 * 1000 = 5000 ms by hand below.
    seInterval->setValue(5);
    seInterval->setEnabled(false);
    refreshRow->addWidget(chkAutoRefresh);
    PlaceInCaptionGap(chkAutoRefresh, seInterval, refreshRow);
    bottomRow->addWidget(pnlRefresh);
    outer->addWidget(bottom);

    tmrAutoRefresh = new QTimer(this);
    tmrAutoRefresh->setObjectName(QStringLiteral("tmrAutoRefresh"));
    // The timer follows the box from the start.
    tmrAutoRefresh->setInterval(seInterval->value() * 1000);
    // A shortcut works only once its action is added to a widget. The context limits it to focus
    // in this page or its children, so several pages in one window do not compete for F5.
    const auto action = [this](const char* ActionName, const QKeySequence& Key) {
        auto* a = new QAction(this);
        a->setObjectName(QLatin1String(ActionName));
        a->setShortcut(Key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        return a;
    };
    actRefresh = action("actRefresh", QKeySequence(Qt::Key_F5));
    actShowSQL = action("actShowSQL", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));

    connect(btnQuery, &QPushButton::clicked, this, [this] { btnQueryClick(); });
    connect(btnRefresh, &QPushButton::clicked, this, [this] { RefreshList(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnExport, &QPushButton::clicked, this, [this] { btnExportClick(); });
    connect(chkAutoRefresh, &QAbstractButton::toggled, this, [this] { chkAutoRefreshClick(); });
    connect(seInterval, &QSpinBox::valueChanged, this, [this] { seIntervalChange(); });
    connect(tmrAutoRefresh, &QTimer::timeout, this, [this] { tmrAutoRefreshTimer(); });
    // F5 asks MayAct first, as the timer does; a click on btnRefresh goes straight to RefreshList.
    connect(actRefresh, &QAction::triggered, this, [this] {
        if (MayAct())
            RefreshList();
    });
    connect(actShowSQL, &QAction::triggered, this, [this] { actShowSQLExecute(); });
    // The selection model exists only since setModel above, and another setModel would replace it
    // and lose this connection. The handler is pure virtual here, so no row may become current
    // before the descendant is built.
    connect(dbgdExecuteInfo->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { dsApplyExeInfoDataChange(); });
    resize(1000, 600);
}

QPushButton* TDealCheckPage::AddButton(const char* Name, const char* Caption)
{
    auto* b = new QPushButton(QString::fromUtf8(Caption), barRow_->parentWidget());
    b->setObjectName(QLatin1String(Name));
    // Keeps a button from answering Return merely because the page sits in a dialog.
    b->setAutoDefault(false);
    // Before the stretch that closes the bar.
    const int stretch = barRow_->count() > 0 && barRow_->itemAt(barRow_->count() - 1)->spacerItem() ? 1 : 0;
    // On an empty bar the stretch is added first and the button goes in at position 0. The next
    // call finds the stretch last among 2 items and inserts at 1, so buttons line up in call order
    // with the stretch behind them.
    if (stretch == 0)
        barRow_->addStretch();
    barRow_->insertWidget(barRow_->count() - 1, b);
    return b;
}

TKwCheckBox* TDealCheckPage::AddFilterBox(const char* Name, const char* Caption)
{
    auto* c = new TKwCheckBox(QString::fromUtf8(Caption), pnl);
    c->setObjectName(QLatin1String(Name));
    filterRow_->addWidget(c);
    return c;
}

QString TDealCheckPage::OperatorText()
{
    QString op;
    GetOperatorNo(op);
    // The round trip through a number leaves only digits and perhaps a minus sign, fit for SQL
    // text: " 007 " becomes "7", and empty or other text becomes "0".
    return QString::number(op.trimmed().toLongLong());
}

QString TDealCheckPage::RightsClause(const QString& Field)
{
    const QString op = OperatorText();
    QString operate, query;
    GetRightLimitSQL(operate, Field, QStringLiteral("3"), QStringLiteral("12"), op);
    GetRightLimitSQL(query, Field, QStringLiteral("3"), QStringLiteral("1"), op);
    // The brackets hold the "or" together when the clause is joined to others by "and".
    return QStringLiteral("( ") + operate.trimmed() + QStringLiteral(" or ") + query.trimmed() + QStringLiteral(" )");
}

int TDealCheckPage::CurrentRowOf(const QAbstractItemView* Grid, TKWQuery* Query)
{
    if (!Query->Active() || Query->IsEmpty())
        return -1;
    const int row = Grid->currentIndex().row();
    // Without a current index the row is -1, and after a shorter result it may lie past the end;
    // in both cases the first row is used.
    return row >= 0 && row < Query->RecordCount() ? row : 0;
}

QString TDealCheckPage::TextOf(TKWQuery* Query, int Row, const char* Field)
{
    if (Row < 0)
        return QString();
    TKwField* f = Query->FindField(QLatin1String(Field));
    // A field the query does not have reads as empty text, just like an empty value.
    return f ? Query->TextAt(Row, f->Index()).trimmed() : QString();
}

int TDealCheckPage::CurrentRow() const
{
    return CurrentRowOf(dbgdExecuteInfo, kwqyApplyExeInfo);
}

QString TDealCheckPage::Text(int Row, const char* Field) const
{
    return TextOf(kwqyApplyExeInfo, Row, Field);
}

// Key fields must be among the statement's columns: a missing one reads as empty before and after
// and would match every row.
void TDealCheckPage::OpenKeepingRow(const QString& Sql, const QString& KeyFields)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor ends the update and restores the cursor on every way out, also when Open
    // throws.
    struct TRestore {
        TKWQuery* q;
        ~TRestore()
        {
            q->EndUpdate();
            QApplication::restoreOverrideCursor();
        }
    } restore{kwqyApplyExeInfo};
    kwqyApplyExeInfo->BeginUpdate();
    const QStringList keys = KeyFields.split(QLatin1Char(';'));
    QStringList kept;
    // Row and key texts are taken before Close, since a closed query has no current row.
    const int row = CurrentRow();
    for (const QString& k : keys)
        kept << Text(row, k.toLatin1().constData());
    kwqyApplyExeInfo->Close();
    kwqyApplyExeInfo->SetQueryHis(HistoryFlag);
    kwqyApplyExeInfo->SetSQLText(Sql);
    kwqyApplyExeInfo->Open();
    int found = 0;
    // Without a former row there is nothing to look for and the first row is chosen. With keys
    // "a;b" and kept texts 3 and 7, the rows (3,6) and (3,7) give found = 1.
    if (row >= 0)
        for (int r = 0; r < kwqyApplyExeInfo->RecordCount(); ++r) {
            bool same = true;
            for (int k = 0; k < keys.size() && same; ++k)
                same = Text(r, keys[k].toLatin1().constData()) == kept[k];
            if (same) {
                found = r;
                break;
            }
        }
    if (!kwqyApplyExeInfo->IsEmpty())
        dbgdExecuteInfo->setCurrentIndex(dsApplyExeInfo->index(found, 0));
    // Called directly because the selection signal stays silent when the current row does not
    // change. The handler may therefore run twice for one refresh, and it runs before the update
    // has ended.
    dsApplyExeInfoDataChange();
}

void TDealCheckPage::btnQueryClick()
{
    // Works on local variables: on cancel a dialog may reset the packet to null, and the page must
    // keep its former conditions.
    TConditionPacket rows = cdsCondition;
    QString combis = CombiList;
    bool history = HistoryFlag;
    // AskCondition, when set, takes the place of the dialog and has to follow the same rule: 1
    // means accepted.
    const int answer = AskCondition ? AskCondition(rows, combis, history) : ShowConditionDialog(rows, combis, history);
    if (answer != 1)
        return;
    cdsCondition = rows;
    HistoryFlag = history;
    CombiList = combis;
    BuildConditionWhere(rows, ConditionText);
    if (!CombiList.isEmpty()) {
        if (!ConditionText.isEmpty())
            ConditionText += QStringLiteral(" and ");
        // The commas on both sides make whole numbers match: for "12,34" the text searched is
        // ',12,34,', so ',12,' is found while ',2,' is not. CombiList must hold no blanks between
        // its numbers.
        ConditionText += QStringLiteral("instr(',") + CombiList + QStringLiteral(",', ','||") + CombiColumn() +
                         QStringLiteral("||',') > '0' ");
    }
    RefreshList();
}

void TDealCheckPage::chkAutoRefreshClick()
{
    const bool on = chkAutoRefresh->isChecked();
    seInterval->setEnabled(on);
    if (on)
        tmrAutoRefresh->start();
    else
        tmrAutoRefresh->stop();
}

void TDealCheckPage::seIntervalChange()
{
    if (seInterval->value() < 1) {
        // setValue raises valueChanged again, and that nested call sets the timer to 1000 ms, so
        // this one only returns. An interval of 0 would fire on every pass of the event loop.
        seInterval->setValue(1);
        return;
    }
    tmrAutoRefresh->setInterval(seInterval->value() * 1000);
}

void TDealCheckPage::tmrAutoRefreshTimer()
{
    // A tick that may not act is dropped, not saved up; the timer runs on and the next tick asks
    // again.
    if (MayAct())
        RefreshList();
}

bool TDealCheckPage::MayAct() const
{
    QWidget* main = window();
    // While a modal dialog is open or another window is in front this is false, so the timer does
    // not exchange the list underneath. A page on a hidden tab is not visible and stays quiet as
    // well.
    return !QApplication::activeModalWidget() && main && main->isActiveWindow() && isVisible() && isEnabled();
}

void TDealCheckPage::actShowSQLExecute()
{
    // Shows the statement the query holds, not ListSql, so a filter changed since the last refresh
    // does not appear in it.
    if (MayAct())
        ShowSqlText(kwqyApplyExeInfo->SQLText(), this);
}

void TDealCheckPage::btnPrintClick()
{
    if (!kwqyApplyExeInfo->Active() || kwqyApplyExeInfo->IsEmpty())
        return;
    TGridPrinter printer(this);
    printer.DBGridEh = dbgdExecuteInfo;
    printer.Title.clear();
    PreviewGridPrint(&printer, this);
}

void TDealCheckPage::btnExportClick()
{
    // A closed or empty list ends here without a message, as in btnPrintClick; an export also
    // needs at least one column.
    if (!kwqyApplyExeInfo->Active() || kwqyApplyExeInfo->IsEmpty() || dsApplyExeInfo->columnCount() == 0)
        return;
    ExportGridByChoice(dbgdExecuteInfo, this);
}

void TDealCheckPage::customEvent(QEvent* Event)
{
    if (TakeDealDialogKey(this, Event))
        return;
    TKwForm::customEvent(Event);
}

}  // namespace orders
