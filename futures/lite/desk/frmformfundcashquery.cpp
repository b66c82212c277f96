/*
 * Shows the operator's futures funds as a grid over a detail panel and queries them again about
 * once a second while the window is active. A query passes through BeforeQuery, DoQuery and
 * AfterQuery in that order: the first locks the grid and remembers the position, the second opens
 * the named query, the third fills in margins, risk ratio and names and unlocks the grid. The
 * flags notBusy_, scrollReady_ and refreshing_ keep the timer, the button and row changes from
 * acting on a half-finished query. The grid's height lives in the saved layout and is read back
 * when the form is shown and when the grid is brought back.
 */
#include "futures/lite/desk/frmformfundcashquery.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/ui/pickers/baseedit.h"
#include "orders/services/enable/enablepublic.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace futures {

namespace {

// The saved height is read and written in several methods under this section and key. Changing
// either one loses the heights operators have stored.
const QString kSection = QStringLiteral("TfrmFormFundCashQuery");
const QString kHeightKey = QStringLiteral("FGrdMainHeight");

// Reads a stored height, dropping thousands commas and outer blanks: "1,200" gives 1200. Empty or
// non-integer text gives Default, while 0 and negative numbers pass through as they are.
int HeightOf(const QString& Text, int Default)
{
    bool ok = false;
    const int h = QString(Text).remove(QLatin1Char(',')).trimmed().toInt(&ok);
    return ok ? h : Default;
}

}  // namespace

void OpenFundCashQuery(TKwDataSet& Rows)
{
    // The back office answers for the session's operator only; the condition names him too.
    QString op;
    GetOperatorNo(op);
    // Closed first because the same dataset is reopened at each refresh, and its name and
    // condition are set anew.
    Rows.Close();
    Rows.SetQueryName(kFundCashQueryName);
    Rows.SetQueryCondition(QStringLiteral("l_operator_no='") + op + QLatin1Char('\''));
    // SQL text and filter are emptied so that nothing left on the dataset from earlier use changes
    // which rows come back.
    Rows.SetSQLText(QString());
    Rows.SetFilter(QString());
    Rows.SetFiltered(false);
    Rows.Open();
}

// Walks the rows once, editing and posting each, and leaves the cursor on the first. A closed
// dataset is left alone. The cursor moves, so a caller that wants another row has to position it
// afterwards, as AfterQuery does.
void CompleteFundCashRows(TKwDataSet& Rows)
{
    if (!Rows.Active())
        return;
    const auto field = [&Rows](const char* name) -> TKwField& { return Rows.FieldByName(QLatin1String(name)); };
    for (Rows.First(); !Rows.Eof(); Rows.Next()) {
        Rows.Edit();
        const int assetId = field("l_asset_id").AsInteger();
        double balance = 0, margin = 0;
        QString error;
        // A false result means the margins could not be had; it decides below between figures and
        // empty fields.
        const bool known = orders::QueryFuturesEnableBalance(assetId, balance, margin, error);
        const double equity = field("en_zhqy").AsFloat();
        if (known) {
            field("en_deposit_usable").SetValue(balance);
            field("en_deposit_occupy").SetValue(margin);
            // Occupied margin as a percentage of equity: 30000 on 120000 gives 25. With zero
            // equity the floating division yields infinity or NaN, which is stored as 0.
            const double ratio = margin * 100 / equity;
            field("en_risk_ratio").SetValue(std::isfinite(ratio) ? ratio : 0.0);
        } else {
            // The unit's margins are unknown: empty, not a zero that reads as no risk.
            field("en_deposit_usable").Clear();
            field("en_deposit_occupy").Clear();
            field("en_risk_ratio").Clear();
        }
        // An empty name from the cache leaves the name the query delivered, and the same goes for
        // the unit name below.
        if (const QString name = FundName(field("l_fund_id").AsInteger()); !name.isEmpty())
            field("vc_fund_name").SetValue(name);
        if (const QString name = AssetName(assetId); !name.isEmpty())
            field("vc_asset_name").SetValue(name);
        // Total assets are set to the equity, replacing whatever the query returned, so the
        // footer's asset total is a sum of equities.
        field("en_asset_value").SetValue(equity);
        Rows.Post();
    }
    Rows.First();
}

// Formats money with two decimals and thousands commas: 1234567.891 gives "1,234,567.89". The
// fixed English locale keeps the separators the same on any system. Null gives empty text, while a
// real zero gives "0.00", so unknown and nothing stay distinct.
QString FundCashMoney(const QVariant& Value)
{
    if (Value.isNull() || !Value.isValid())
        return QString();
    return QLocale(QLocale::English).toString(Value.toDouble(), 'f', 2);
}

TfrmFormFundCashQuery::TfrmFormFundCashQuery(QWidget* owner, const orders::TBaseQueryInitInfo* InitInfo)
    : TfrmFormMainBaseQuery(owner, InitInfo)
{
    setObjectName(QStringLiteral("frmFormFundCashQuery"));
    SetCaption(QStringLiteral("资金查询"));
    // Compares with the top-level window, so a form embedded in a host counts as active while the
    // host is. Another window in front makes it false.
    MainWindowActive = [this] { return QApplication::activeWindow() == window(); };
    // Comes before the connections below because it creates btnRefresh.
    setupDetail();
    tmrRefresh = new QTimer(this);
    tmrRefresh->setObjectName(QStringLiteral("tmrRefresh"));
    // Only the interval is set here; FormShow starts the timer.
    tmrRefresh->setInterval(1000);
    connect(tmrRefresh, &QTimer::timeout, this, [this] { TimerRefresh(); });
    connect(btnRefresh, &QPushButton::clicked, this, [this] {
        if (notBusy_)
            RefreshData();
    });
    // The full set of columns; ApplyColumnRules narrows it when the form is shown.
    SetGridColumns({{.field = "l_date", .title = "日期"},
                    {.field = "vc_fund_name", .title = "账户"},
                    {.field = "vc_asset_name", .title = "单元名称"},
                    {.field = "en_begin_cash", .title = "期初权益", .format = "#,##0.00"},
                    {.field = "en_zhqy", .title = "当前权益", .format = "#,##0.00"},
                    {.field = "en_asset_value", .title = "总资产", .format = "#,##0.00"},
                    {.field = "en_deposit_usable", .title = "可用保证金", .format = "#,##0.00"},
                    {.field = "en_deposit_occupy", .title = "占用保证金", .format = "#,##0.00"},
                    {.field = "en_zykfd", .title = "总持仓盈亏(逐笔)", .format = "#,##0.00"},
                    {.field = "en_zykds", .title = "总持仓盈亏(盯市)", .format = "#,##0.00"},
                    {.field = "en_value", .title = "持仓市值", .format = "#,##0.00"},
                    {.field = "en_risk_ratio", .title = "风险度(%)", .format = "#,##0.000"},
                    {.field = "en_drzpcyk", .title = "当日平仓盈亏(盯市)", .format = "#,##0.00"},
                    {.field = "en_zfy", .title = "总费用", .format = "#,##0.00"}});
    // The titles sort the rows in the dataset, each click turning the order.
    connect(grdMain->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // A click on another column starts ascending, and further clicks on the same one
        // alternate. The old sortColumn_ is compared here, so it must be updated afterwards.
        sortOrder_ = sortColumn_ == column && sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        sortColumn_ = column;
        dsbase->sort(column, sortOrder_);
    });
    // Moves the dataset to the row the operator picks. Changes made while a query runs are
    // ignored, since AfterQuery sets the row and fills the panel itself. The connection belongs to
    // the present selection model; giving the grid another model would need a new one.
    connect(grdMain->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        if (!scrollReady_ || refreshing_ || !qryBase->Active() || qryBase->RecordCount() == 0 || !i.isValid())
            return;
        // Record numbers start at 1 and model rows at 0, so the first row is record 1.
        qryBase->SetRecNo(i.row() + 1);
        FillDetail();
    });
}

// FormDestroy may already have run by now; its destroyed_ flag makes this second call harmless.
// The child widgets it reads still exist at this point.
TfrmFormFundCashQuery::~TfrmFormFundCashQuery()
{
    FormDestroy();
}

void TfrmFormFundCashQuery::setupDetail()
{
    // The grid over the detail panel, the splitter between them.
    auto* main = static_cast<QVBoxLayout*>(pnlMain->layout());
    // The grid leaves the base form's layout here and is put into pnlGrid further down. The cast
    // above relies on pnlMain having a QVBoxLayout.
    main->removeWidget(grdMain);
    spl1 = new QSplitter(Qt::Vertical, pnlMain);
    spl1->setObjectName(QStringLiteral("spl1"));
    spl1->setHandleWidth(5);
    pnlGrid = new QWidget(spl1);
    pnlGrid->setObjectName(QStringLiteral("pnlGrid"));
    auto* gridColumn = new QVBoxLayout(pnlGrid);
    gridColumn->setContentsMargins(0, 0, 0, 0);
    gridColumn->setSpacing(0);
    grdMain->setParent(pnlGrid);
    gridColumn->addWidget(grdMain, 1);
    grdFooter = new TGridFooter(grdMain, pnlGrid);
    grdFooter->setObjectName(QStringLiteral("grdFooter"));
    // Takes the column's logical index as the index of the dataset's field. The bounds test covers
    // a closed dataset and a column beyond its fields.
    grdFooter->CellText = [this](int logical) {
        return qryBase->Active() && logical < qryBase->FieldCount() ? FooterText(qryBase->Fields(logical).FieldName())
                                                                    : QString();
    };
    gridColumn->addWidget(grdFooter);
    spl1->addWidget(pnlGrid);
    pnlDetail = new QWidget(spl1);
    pnlDetail->setObjectName(QStringLiteral("pnlDetail"));
    spl1->addWidget(pnlDetail);
    // The grid may be dragged shut but the detail panel may not, so the figures stay reachable.
    spl1->setCollapsible(0, true);
    spl1->setCollapsible(1, false);
    main->addWidget(spl1, 1);
    ColourSplitterHandles(spl1);
    connect(spl1, &QSplitter::splitterMoved, this, [this](int pos, int) { spl1Moved(pos); });
    // Handle 1 is the one between the two panes. Its first paint tells eventFilter that the
    // splitter has its real size.
    spl1->handle(1)->installEventFilter(this);
    // The two buttons are children of pnlMain outside any layout. They float at the splitter's
    // edge, so code that moves the edge has to move them as well.
    btnDbgridHide = new QToolButton(pnlMain);
    btnDbgridHide->setObjectName(QStringLiteral("btnDbgridHide"));
    btnDbgridHide->setToolTip(QStringLiteral("隐藏上半部分"));
    btnDbgridShow = new QToolButton(pnlMain);
    btnDbgridShow->setObjectName(QStringLiteral("btnDbgridShow"));
    btnDbgridShow->setToolTip(QStringLiteral("显示上半部分"));
    for (QToolButton* b : {btnDbgridHide, btnDbgridShow}) {
        b->setAutoRaise(true);
        b->setFixedSize(40, 8);
        // Clicking a button leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
    }
    btnDbgridShow->hide();
    connect(btnDbgridHide, &QToolButton::clicked, this, [this] { btnDbgridHideClick(); });
    connect(btnDbgridShow, &QToolButton::clicked, this, [this] { btnDbgridShowClick(); });

    auto* detail = new QVBoxLayout(pnlDetail);
    detail->setContentsMargins(4, 2, 4, 2);
    pnlCaption = new QWidget(pnlDetail);
    pnlCaption->setObjectName(QStringLiteral("pnlCaption"));
    auto* caption = new QHBoxLayout(pnlCaption);
    caption->setContentsMargins(0, 0, 0, 0);
    const auto edit = [](QWidget* parent, const char* name, const char* text) {
        auto* e = new TBcEdit(parent);
        e->setObjectName(QLatin1String(name));
        e->SetCaption(QString::fromUtf8(text));
        e->SetReadOnly(true);
        e->setMinimumWidth(180);
        return e;
    };
    // FillDetail writes finished texts such as "1,234.50" or "10.00/-5.00", so the editors are set
    // to plain strings.
    const auto text = [](TBcEdit* e) {
        e->ValueEdit()->SetKind(TKwEditKind::keString);
        return e;
    };
    edtFundName = edit(pnlCaption, "edtFundName", "账户名称");
    edtAssetName = edit(pnlCaption, "edtAssetName", "单元名称");
    edtDate = edit(pnlCaption, "edtDate", "日期");
    btnRefresh = new QPushButton(QStringLiteral("刷新"), pnlCaption);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    for (TBcEdit* e : {edtFundName, edtAssetName, edtDate})
        text(e);
    caption->addWidget(edtFundName);
    caption->addWidget(edtAssetName);
    caption->addWidget(edtDate);
    caption->addStretch();
    caption->addWidget(btnRefresh);
    detail->addWidget(pnlCaption);
    auto* figures = new QWidget(pnlDetail);
    figures->setObjectName(QStringLiteral("pnlFigures"));
    auto* grid = new QGridLayout(figures);
    grid->setContentsMargins(0, 0, 0, 0);
    int n = 0;
    // Creates a field and puts it in the next cell, three to a row: n = 4 lands in row 1, column
    // 1.
    const auto figure = [&](TBcEdit*& e, const char* name, const char* caption) {
        e = text(edit(figures, name, caption));
        grid->addWidget(e, n / 3, n % 3);
        ++n;
    };
    figure(edtBeginCash, "edtBeginCash", "期初权益");
    figure(edtCurrentEquity, "edtCurrentEquity", "当前权益");
    figure(edtDepositUsable, "edtDepositUsable", "可用保证金");
    figure(edtDepositOccupy, "edtDepositOccupy", "占用保证金");
    figure(edtValue, "edtValue", "持仓市值");
    figure(edtAssetValue, "edtAssetValue", "总资产");
    edtAssetValue->hide();
    // The hidden asset field took cell 5. Stepping back gives that cell, row 1 and column 2, to
    // the held profit, so no gap shows.
    --n;
    figure(edtHoldingProfit, "edtHoldingProfit", "持仓盈亏(盯/浮)");
    figure(edtCloseProfit, "edtCloseProfit", "当日平仓盈亏(盯)");
    figure(edtRiskRatio, "edtRiskRatio", "风险度");
    figure(edtFee, "edtFee", "总费用");
    detail->addWidget(figures);
    detail->addStretch();
}

// The unit column carries the label, three money columns carry sums, and other columns stay empty.
// With no rows the sums read "0.00".
QString TfrmFormFundCashQuery::FooterText(const QString& FieldName) const
{
    if (FieldName == QLatin1String("vc_asset_name"))
        return QStringLiteral("合计：");
    if (FieldName != QLatin1String("en_begin_cash") && FieldName != QLatin1String("en_asset_value") &&
        FieldName != QLatin1String("en_value"))
        return QString();
    double sum = 0;
    int field = -1;
    for (int i = 0; i < qryBase->FieldCount(); ++i)
        if (qryBase->Fields(i).FieldName().compare(FieldName, Qt::CaseInsensitive) == 0)
            field = i;
    // Reads by row number instead of stepping through the dataset, so painting the footer leaves
    // the current record alone. Null values count as 0.
    for (int r = 0; field >= 0 && r < qryBase->RecordCount(); ++r)
        sum += qryBase->ValueAt(r, field).toDouble();
    return FundCashMoney(sum);
}

void TfrmFormFundCashQuery::DoQuery()
{
    OpenFundCashQuery(*qryBase);
}

// Locks the form for a query. AfterQuery has to follow, as it undoes the flags, the disabled grid
// and the wait cursor.
void TfrmFormFundCashQuery::BeforeQuery()
{
    notBusy_ = false;
    FQuerying = true;
    scrollReady_ = false;
    grdMain->setUpdatesEnabled(false);
    grdMain->setEnabled(false);
    // Before the first query there is no position to keep. Without a current row keptRow_ becomes
    // -1, which AfterQuery treats as the first row.
    if (GetQueryCount() > 0) {
        keptRow_ = grdMain->currentIndex().row();
        keptScroll_ = grdMain->verticalScrollBar()->value();
    }
    // Override cursors stack in Qt, so this one needs its matching restore in AfterQuery.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TfrmFormFundCashQuery::AfterQuery()
{
    // Also after a failed query: the grid comes back and the cursor is restored.
    try {
        CompleteFundCashRows(*qryBase);
    } catch (...) {
        // The query reported its failure; the rows are finished with what came.
    }
    // Restored after the rows are completed, so the wait cursor also covers the margin lookups.
    QApplication::restoreOverrideCursor();
    // Taken before IncQueryCount below; read later, it would be true on the first query too.
    const bool before = GetQueryCount() > 0;
    if (qryBase->Active() && qryBase->RecordCount() > 0) {
        // The position is kept, not the unit: row 2 of 5 stays row 2. If row 7 was kept and 5 rows
        // came back, the first row is chosen.
        const int row = before && keptRow_ >= 0 && keptRow_ < qryBase->RecordCount() ? keptRow_ : 0;
        qryBase->SetRecNo(row + 1);
        grdMain->setCurrentIndex(dsbase->index(row, 0));
        // Set after the current index, because selecting a row can itself scroll the grid.
        if (before)
            grdMain->verticalScrollBar()->setValue(keptScroll_);
    }
    grdMain->setUpdatesEnabled(true);
    grdMain->setEnabled(true);
    IncQueryCount();
    scrollReady_ = true;
    FQuerying = false;
    notBusy_ = true;
    // Called directly, since the row change above was ignored while scrollReady_ was false. It
    // also empties the panel when no rows came.
    FillDetail();
    // With a single row or none the detail panel already says everything, so the grid and the
    // splitter handle are hidden.
    const bool many = qryBase->Active() && qryBase->RecordCount() > 1;
    pnlGrid->setVisible(many);
    grdFooter->update();
    spl1->handle(1)->setVisible(many);
    btnDbgridHide->setVisible(many && !btnDbgridShow->isVisible());
    if (!many)
        btnDbgridShow->hide();
}

// While a query runs this does nothing. If the dataset is closed it runs a plain query; otherwise
// it refreshes with the timer halted and row changes ignored.
void TfrmFormFundCashQuery::RefreshData()
{
    if (!qryBase->Active() || !notBusy_) {
        if (notBusy_)
            QueryData();
        return;
    }
    // Stopped for the length of the query, so the next tick comes a full interval after it ends,
    // even when the back office is slow.
    tmrRefresh->stop();
    refreshing_ = true;
    QueryData();
    refreshing_ = false;
    tmrRefresh->start();
}

// A tick is skipped while the window is inactive, the form hidden or disabled, or a query running.
// The timer itself goes on, so refreshing resumes without a restart.
void TfrmFormFundCashQuery::TimerRefresh()
{
    if (!MainWindowActive() || !isVisible() || !isEnabled() || !notBusy_)
        return;
    RefreshData();
}

// Copies the dataset's current record into the panel, so callers position the record first.
// Without rows the values are invalid and the fields come out empty.
void TfrmFormFundCashQuery::FillDetail()
{
    const bool row = qryBase->Active() && qryBase->RecordCount() > 0;
    const auto value = [&](const char* name) {
        return row ? qryBase->FieldByName(QLatin1String(name)).Value() : QVariant();
    };
    edtFundName->ValueEdit()->setText(value("vc_fund_name").toString());
    edtAssetName->ValueEdit()->setText(value("vc_asset_name").toString());
    // A date of 0 means none and shows as empty text instead of being formatted.
    const QString date = value("l_date").toString();
    edtDate->ValueEdit()->setText(
        date == QLatin1String("0") ? QString() : FormatIntDateText(QString::number(value("l_date").toLongLong())));
    // The figures as "#,##0.00" texts; an unknown one stays empty.
    const auto figure = [&](TBcEdit* e, const char* name) { e->ValueEdit()->setText(FundCashMoney(value(name))); };
    figure(edtBeginCash, "en_begin_cash");
    figure(edtCurrentEquity, "en_zhqy");
    figure(edtDepositUsable, "en_deposit_usable");
    figure(edtDepositOccupy, "en_deposit_occupy");
    figure(edtValue, "en_value");
    figure(edtAssetValue, "en_asset_value");
    figure(edtCloseProfit, "en_drzpcyk");
    // Uses the same two-decimal text as the money: 25.347 shows as "25.35".
    figure(edtRiskRatio, "en_risk_ratio");
    figure(edtFee, "en_zfy");
    // Marked and floating held profit in one text.
    edtHoldingProfit->ValueEdit()->setText(
        row ? FundCashMoney(value("en_zykds")) + QLatin1Char('/') + FundCashMoney(value("en_zykfd")) : QString());
}

// Hides name columns that would repeat one value, and the figures found in the detail panel. It
// filters the grid's present columns, so a second call can hide more but brings none back.
void TfrmFormFundCashQuery::ApplyColumnRules()
{
    QStringList hidden;
    bool noFund = GetCompanyInstructionMode() == 1;
    QStringList funds;
    TMemStoreRef<IFundInfo> fundInfo("FundInfo");
    fundInfo->FillFunds(funds, QStringLiteral("3,4,7,9"), QString(), QString(), QStringLiteral(","), QStringLiteral("2"),
                        QString());
    bool noUnit = false;
    // With several funds, or none, the unit column stays. Units are counted only when there is a
    // single fund, and one unit then hides that column as well.
    if (funds.size() == 1) {
        noFund = true;
        QStringList units;
        TMemStoreRef<IAsset> asset("Asset");
        // The fund's number is the part of the list entry before the first '|'.
        asset->FillAssets(units, funds.first().section(QLatin1Char('|'), 0, 0), QString(), QStringLiteral("2"), QString(),
                          QString());
        noUnit = units.size() == 1;
    }
    if (noFund)
        hidden << QStringLiteral("vc_fund_name");
    if (noUnit)
        hidden << QStringLiteral("vc_asset_name");
    // The detail panel shows these.
    hidden << QStringLiteral("en_zfy") << QStringLiteral("en_drzpcyk") << QStringLiteral("en_risk_ratio")
           << QStringLiteral("en_value") << QStringLiteral("en_zykds") << QStringLiteral("en_zykfd")
           << QStringLiteral("en_deposit_occupy") << QStringLiteral("en_deposit_usable") << QStringLiteral("en_asset_value");
    // Of the fourteen columns the nine panel figures go, leaving the date, the two names, the
    // opening equity and the current equity, less any name hidden above.
    std::vector<TDataGridColumn> shown;
    for (const TDataGridColumn& c : GridColumns())
        if (!hidden.contains(QLatin1String(c.field)))
            shown.push_back(c);
    SetGridColumns(shown);
    edtFundName->setVisible(!noFund);
    edtAssetName->setVisible(!noUnit);
    // A hidden unit implies a hidden fund, so the caption row holds just the date and the button
    // and gets a fixed height.
    if (noUnit)
        pnlCaption->setFixedHeight(40);
}

void TfrmFormFundCashQuery::FormShow()
{
    // Kept still while the form is arranged; it starts again on the last line.
    tmrRefresh->stop();
    TfrmFormMainBaseQuery::FormShow();  // queues the first query
    // The splitter may not have its final size yet, so this arms eventFilter to apply the height
    // again at the handle's first paint.
    firstPaint_ = true;
    ReadMainLayoutValue(kSection, kHeightKey, QStringLiteral("200"), gridHeight_);
    ApplyGridHeight(HeightOf(gridHeight_, 0));
    for (QToolButton* b : {btnDbgridHide, btnDbgridShow})
        b->move(width() / 2, b->y());
    grdMain->setStyleSheet(QStringLiteral("QTableView { alternate-background-color: rgb(244, 248, 253); }"));
    ApplyColumnRules();
    tmrRefresh->start();
}

// Runs its work once, whether the form is closed first or goes straight to its destructor. The
// flag is set before the work, so a nested call returns at once.
void TfrmFormFundCashQuery::FormDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    TfrmFormMainBaseQuery::FormDestroy();
    tmrRefresh->stop();
    WriteMainLayoutValue(kSection, kHeightKey, QString::number(pnlGrid->height()));
}

// Gives the grid Height and the detail panel the rest: 200 of 600 leaves 400. A negative height
// becomes 0 and the panel gets at least 1, so both sizes stay valid. The buttons follow the edge,
// or sit at the top while the grid is hidden.
void TfrmFormFundCashQuery::ApplyGridHeight(int Height)
{
    spl1->setSizes({qMax(0, Height), qMax(1, spl1->height() - Height)});
    for (QToolButton* b : {btnDbgridHide, btnDbgridShow})
        b->move(b->x(), spl1->y() + (pnlGrid->isVisible() ? Height : 0));
}

void TfrmFormFundCashQuery::spl1Moved(int Height)
{
    // Dragging the grid under 50 hides it, and that height is not saved: 49 hides, 50 is kept.
    if (pnlGrid->isVisible() && Height < 50) {
        btnDbgridHideClick();
        return;
    }
    gridHeight_ = QString::number(Height);
    WriteMainLayoutValue(kSection, kHeightKey, gridHeight_);
    for (QToolButton* b : {btnDbgridHide, btnDbgridShow})
        b->move(b->x(), spl1->y() + Height);
}

// Hides the grid, parks both buttons at the splitter's top and swaps them. The saved height is
// untouched, so btnDbgridShowClick can bring it back.
void TfrmFormFundCashQuery::btnDbgridHideClick()
{
    pnlGrid->hide();
    for (QToolButton* b : {btnDbgridHide, btnDbgridShow})
        b->move(b->x(), spl1->y());
    btnDbgridHide->hide();
    btnDbgridShow->show();
}

void TfrmFormFundCashQuery::btnDbgridShowClick()
{
    // Shown before the height is applied, because ApplyGridHeight places the buttons by whether
    // the grid is visible.
    pnlGrid->show();
    ReadMainLayoutValue(kSection, kHeightKey, QStringLiteral("233"), gridHeight_);
    ApplyGridHeight(HeightOf(gridHeight_, 0));
    btnDbgridShow->hide();
    btnDbgridHide->show();
}

bool TfrmFormFundCashQuery::eventFilter(QObject* watched, QEvent* event)
{
    // Waits for the handle's first paint after the form is shown, when the splitter has been laid
    // out. With one row or none the handle is hidden and not painted, so this stays armed until
    // several rows arrive.
    if (event->type() == QEvent::Paint && watched == spl1->handle(1) && firstPaint_) {
        // Cleared first, since the resizing below can cause more paints of the handle.
        firstPaint_ = false;
        btnDbgridShowClick();
        // Applied again with 200 as the fallback: unreadable stored text gave 0 in the call above
        // and would leave the grid shut.
        ApplyGridHeight(HeightOf(gridHeight_, 200));
    }
    // The paint is passed on, not swallowed, so the handle still draws itself.
    return TfrmFormMainBaseQuery::eventFilter(watched, event);
}

}  // namespace futures
