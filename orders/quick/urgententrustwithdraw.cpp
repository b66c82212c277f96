/*
 * Runs a window of two paged lists: live orders that can be picked and withdrawn, and a query of
 * withdrawn ones. A TTab holds what a list needs, and BuildTab fills both, so the tab's address
 * (&Tab == &Entrust) decides which query and conditions apply. Load drives a refresh: RunCount
 * gives the pager its total, RunPage fetches the page, FillLookedUpFields adds names from the
 * memory stores, then columns, pager and selection follow. Condition builders turn a
 * TUrgentQueryInput into one string of items split by kSep. A withdrawal reads the selected rows,
 * hands them to the service and marks the accepted ones locally without a new query.
 */
#include "orders/quick/urgententrustwithdraw.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridexport.h"
#include "framework/ui/forms/gridprint.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "framework/ui/controls/datagrid.h"
#include "orders/queries/forminstrpublic.h"
#include "orders/quick/searchformurgentwithdraw.h"
#include "orders/quick/urgententrustwithdrawservice.h"
#include "orders/services/entrust/entrustsupport.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <memory>
#include <set>

namespace orders {

namespace {

// Ends a condition item. The builders below join strings with nothing between them, so an item
// followed by another has to bring its own separator.
const QChar kSep(0x01);
// The saving in the destructor and the restoring in LayColumns must name the same file and key, or
// a user's layout is lost.
const QString kLayoutFile = QStringLiteral("querydesk");
const QColor kRowColour(252, 233, 160);

// Each tab's columns in its order (the status drawn as its icon); the rest of the reply is not shown.
const TDataGridColumn kEntrustColumns[] = {
    {.field = "l_entrust_serial_no", .title = "委托序号"},
    {.field = "vc_report_code", .title = "证券代码"},
    {.field = "vc_stock_name", .title = "证券名称"},
    {.field = "c_entrust_status", .title = "", .width = 24},
    {.field = "vc_entrust_status_name", .title = "状态"},
    {.field = "vc_fund_name", .title = "账户"},
    {.field = "vc_asset_name", .title = "单元"},
    {.field = "vc_entrust_dir_name", .title = "委托方向"},
    {.field = "c_price_type", .title = "价格类型"},
    {.field = "l_entrust_amount", .title = "委托数量", .align = Qt::AlignRight},
    {.field = "en_entrust_price", .title = "委托价格", .align = Qt::AlignRight},
    {.field = "l_busin_amount", .title = "交易数量", .align = Qt::AlignRight},
    {.field = "l_cancel_amount", .title = "撤单数量", .align = Qt::AlignRight},
    {.field = "l_date", .title = "日期"},
    {.field = "l_entrust_time", .title = "时间"},
    {.field = "vc_operator_name", .title = "操作员"},
    {.field = "vc_revoke_cause", .title = "说明"},
};
// Unlike the first list, this one shows the market name and leaves out the traded amount and the
// operator. A field listed here but absent from the reply is skipped when LayColumns orders the
// columns.
const TDataGridColumn kWithdrawColumns[] = {
    {.field = "l_entrust_serial_no", .title = "委托序号"},
    {.field = "vc_report_code", .title = "证券代码"},
    {.field = "vc_stock_name", .title = "证券名称"},
    {.field = "c_entrust_status", .title = "", .width = 24},
    {.field = "vc_entrust_status_name", .title = "状态"},
    {.field = "vc_entrust_dir_name", .title = "委托方向"},
    {.field = "vc_fund_name", .title = "账户"},
    {.field = "vc_asset_name", .title = "单元"},
    {.field = "l_entrust_amount", .title = "委托数量", .align = Qt::AlignRight},
    {.field = "c_price_type", .title = "价格类型"},
    {.field = "en_entrust_price", .title = "委托价格", .align = Qt::AlignRight},
    {.field = "l_cancel_amount", .title = "撤单数量", .align = Qt::AlignRight},
    {.field = "vc_market_name", .title = "交易市场"},
    {.field = "l_date", .title = "日期"},
    {.field = "l_entrust_time", .title = "时间"},
    {.field = "vc_revoke_cause", .title = "说明"},
};

// The name is empty when there is no dataset or the column is out of range, as with the column -1
// of an invalid index, so callers can compare the result without checking first.
QString FieldOf(const TKwDataSetModel* Model, int Column)
{
    TKwDataSet* ds = Model->DataSet();
    return ds && Column >= 0 && Column < ds->FieldCount() ? ds->Fields(Column).FieldName() : QString();
}

// Takes the text half of the icon lookup; the delegate's paint takes the key half of the same
// call, so icon and hint agree for a status code.
QString StatusHint(const QString& Status)
{
    QString key, text;
    GetStatusIconText(QStringLiteral("1002"), Status, key, text);
    return text;
}

// The lists' cells: selected and current rows on the desk's row colour, the status as its icon.
// Its own meta-object, so that the skin sees a delegate the window chose and keeps it.
class TUrgentGridDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // The grid as parent is what frees the delegate: a view does not take ownership of one given
    // to setItemDelegate.
    TUrgentGridDelegate(QTableView* Grid, TKwDataSetModel* Model) : QStyledItemDelegate(Grid), grid_(Grid), model_(Model) { }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Works on a copy because the option passed in is const and the colours below have to
        // change.
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        // isRowSelected is true only when the whole row is selected. The current row is tested as
        // well, since Load makes row 0 current with NoUpdate, which selects nothing.
        const bool marked = grid_->selectionModel()->isRowSelected(index.row(), QModelIndex()) ||
                            grid_->currentIndex().row() == index.row();
        // The rectangle is filled here because the icon branch never reaches the base paint. The
        // selected state is dropped so that the style does not lay its own highlight over the row
        // colour.
        if (marked) {
            p->fillRect(o.rect, kRowColour);
            o.state &= ~QStyle::State_Selected;
            o.backgroundBrush = kRowColour;
            o.palette.setColor(QPalette::Text, Qt::black);
        }
        // The status cell returns early, so its text is not drawn under the icon. A status without
        // an icon key leaves the cell empty apart from the row colour.
        if (IsField(FieldOf(model_, index.column()), "c_entrust_status")) {
            QString key, text;
            // The stored code: the model shows the status by name.
            GetStatusIconText(QStringLiteral("1002"), index.data(Qt::EditRole).toString().trimmed(), key, text);
            if (!key.isEmpty())
                DrawSkinImageCentered(key.toLatin1().constData(), p, o.rect);
            return;
        }
        QStyledItemDelegate::paint(p, o, index);
    }

private:
    QTableView* grid_;
    TKwDataSetModel* model_;
};

// Hints over the status and "说明" columns, raised when the hovered cell changes, after the
// window's hint pause.
class TUrgentHintFilter : public QObject {
public:
    // PauseMs is kept as a pointer and read whenever the timer starts, so a later change of the
    // window's pause reaches both grids' filters. The number it points to must outlive the filter,
    // which is a child of the grid.
    TUrgentHintFilter(QTableView* Grid, TKwDataSetModel* Model, const int* PauseMs)
        : QObject(Grid), grid_(Grid), model_(Model), pauseMs_(PauseMs)
    {
        // Without tracking, move events arrive only while a mouse button is held, and hovering
        // would raise no hint.
        grid_->viewport()->setMouseTracking(true);
        grid_->viewport()->installEventFilter(this);
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (!pending_.isEmpty())
                QToolTip::showText(pendingAt_, pending_, grid_->viewport());
        });
    }

protected:
    // Handles moves and tooltip requests alike: find the cell, work out its hint, then clear,
    // start the pause or show again. Only tooltip events are consumed, which keeps the view's own
    // tooltip away; moves go on to the grid.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Leave) {
            Clear();
            return false;
        }
        if (e->type() != QEvent::MouseMove && e->type() != QEvent::ToolTip)
            return false;
        // Both event kinds give a position relative to the viewport, which is what indexAt
        // expects.
        const QPoint pos = e->type() == QEvent::MouseMove ? static_cast<QMouseEvent*>(e)->position().toPoint()
                                                          : static_cast<QHelpEvent*>(e)->pos();
        // Over empty space the index is invalid and its column is -1, so the field name is empty
        // and the hint stays empty, which leads to Clear.
        const QModelIndex at = grid_->indexAt(pos);
        const QString field = FieldOf(model_, at.column());
        QString hint;
        TKwDataSet* ds = model_->DataSet();
        if (at.isValid() && ds) {
            if (IsField(field, "c_entrust_status"))
                hint = StatusHint(at.data(Qt::EditRole).toString().trimmed());
            else if (IsField(field, "vc_revoke_cause"))
                hint = at.data().toString();
        }
        // The pause starts only on entering another cell; moving within the same cell does not
        // restart it. A tooltip event for the same cell shows the hint again at the new position,
        // but only once the pause has run out, so it cannot cut the pause short.
        if (hint.isEmpty()) {
            Clear();
        } else if (at != last_) {
            last_ = at;
            pending_ = hint;
            pendingAt_ = grid_->viewport()->mapToGlobal(pos);
            QToolTip::hideText();
            timer_.start(*pauseMs_);
        } else if (e->type() == QEvent::ToolTip && !timer_.isActive()) {
            QToolTip::showText(grid_->viewport()->mapToGlobal(pos), hint, grid_->viewport());
        }
        return e->type() == QEvent::ToolTip;
    }

private:
    // Forgetting last_ matters as much as hiding the hint: coming back to the same cell then
    // counts as a change and starts the pause again.
    void Clear()
    {
        timer_.stop();
        last_ = QModelIndex();
        pending_.clear();
        QToolTip::hideText();
    }

    QTableView* grid_;
    TKwDataSetModel* model_;
    const int* pauseMs_;
    QTimer timer_;
    // A persistent index follows its cell when the model moves rows and turns invalid when the row
    // goes, so it is not compared as a stale position after a reload.
    QPersistentModelIndex last_;
    QString pending_;
    QPoint pendingAt_;
};

// Override cursors form a stack, so restoring in the destructor pairs the calls on early returns
// and exceptions too, and nested uses unwind correctly.
struct TWaitCursor {
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Showing others' orders means leaving the operator item out altogether. Otherwise operator 1001
// gives l_operator_no='1001' followed by the separator.
QString OperatorItem(const TUrgentQueryInput& In)
{
    return In.ShowOthers ? QString() : QStringLiteral("l_operator_no='") + In.OperatorNo + QStringLiteral("'") + kSep;
}

// Present in all four conditions whatever the check box says, so a query stays within the user's
// company.
QString CompanyItem(const TUrgentQueryInput& In)
{
    return QStringLiteral("l_company_no='") + In.CompanyNo + QStringLiteral("'") + kSep;
}

// Turns a page number into a row range counted from 1: page 3 of 50 gives rownum<=150 and rn>=101.
// The products are taken in 64 bits so that a large page number cannot overflow int. The last item
// carries no separator, so a caller adding another item must put one in.
QString PageItems(const TUrgentQueryInput& In)
{
    return QStringLiteral("rownum<=") + QString::number(qint64(In.Page) * In.PageSize) + kSep + QStringLiteral("rn>=") +
           QString::number(qint64(In.Page - 1) * In.PageSize + 1);
}

}  // namespace

// In.Items must be empty or end with kSep here and in the three builders below, because other
// items may follow it directly.
QString UrgentEntrustCountCondition(const TUrgentQueryInput& In)
{
    return OperatorItem(In) + CompanyItem(In) + In.Items;
}

QString UrgentEntrustPageCondition(const TUrgentQueryInput& In)
{
    return OperatorItem(In) + CompanyItem(In) + In.Items + PageItems(In);
}

QString UrgentWithdrawCountCondition(const TUrgentQueryInput& In)
{
    return OperatorItem(In) + CompanyItem(In) + In.Items + QStringLiteral("sTableEnt=") + In.Table;
}

// The separator after PageItems is written out here because the page range does not end with one;
// the count condition needs none, as Items brings its own.
QString UrgentWithdrawPageCondition(const TUrgentQueryInput& In)
{
    return OperatorItem(In) + CompanyItem(In) + In.Items + PageItems(In) + kSep + QStringLiteral("sTableEnt=") + In.Table;
}

// The length test is needed because contains looks for substrings: an empty status, or a text such
// as "12", would otherwise pass. The blanks around a stored code are trimmed first.
bool IsUrgentWithdrawable(const QString& Status)
{
    const QString s = Status.trimmed();
    return s.size() == 1 && QStringLiteral("12346a").contains(s);
}

// The tab names are set before setupUi because BuildTab builds object names from them, and they
// later form the layout keys. The company number is read once here and used for every query.
TfrmUrgentEntrustWithdraw::TfrmUrgentEntrustWithdraw(QWidget* owner) : TKwForm(owner)
{
    Entrust.Name = "Entrust";
    Withdraw.Name = "Withdraw";
    AccountMode = GetCompanyAccountMode();
    GetCompanyNo(CompanyNo);
    setupUi();
}

// A layout is saved only for a tab whose columns were laid; a tab that never got a reply would
// otherwise overwrite the stored layout with an empty grid's. Exceptions are logged here because
// one leaving a destructor ends the program, and catching them per tab lets the other tab still be
// saved.
TfrmUrgentEntrustWithdraw::~TfrmUrgentEntrustWithdraw()
{
    for (TTab* t : {&Entrust, &Withdraw}) {
        try {
            if (t->Laid)
                SaveGridLayout(t->Grid, kLayoutFile, QStringLiteral("UrgentEntrustWD_") + QLatin1String(t->Name));
        } catch (const std::exception& e) {
            WriteDebugLog(QString::fromUtf8(e.what()));
        }
        delete t->PagerSql;
    }
}

void TfrmUrgentEntrustWithdraw::setupUi()
{
    setObjectName(QStringLiteral("frmUrgentEntrustWithdraw"));
    SetCaption(QStringLiteral("异常撤单"));
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    pgcMain = new TPageControl(Client());
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    outer->addWidget(pgcMain);
    BuildTab(Entrust, pgcMain->AddPage(QStringLiteral("异常撤单"), QStringLiteral("tsEntrust")), true);
    BuildTab(Withdraw, pgcMain->AddPage(QStringLiteral("撤单查询"), QStringLiteral("tsWithdraw")), false);
    // Connected after BuildTab has run for the first tab, which is where the button is created.
    connect(btnWithdraw, &QPushButton::clicked, this, [this] { btnWithdrawClick(); });
    // Hints come quickly for the first minute, then at the usual pace.
    QTimer::singleShot(60000, this, [this] { hintPauseMs_ = 500; });
    resize(1000, 600);
}

// Builds one list with its queries, grid, pager and buttons. The handlers keep a pointer to Tab,
// so it must be a member that lives as long as the window and is never moved; RunCount, RunPage
// and LayColumns also recognise it by address.
void TfrmUrgentEntrustWithdraw::BuildTab(TTab& Tab, TTabSheet* Sheet, bool Entrusts)
{
    Tab.Sheet = Sheet;
    auto* col = new QVBoxLayout(Sheet);
    col->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QHBoxLayout;
    const auto button = [&](const char* Name, const char* Text) {
        auto* b = new QPushButton(QString::fromUtf8(Text), Sheet);
        b->setObjectName(QString::fromLatin1(Name) + QLatin1String(Tab.Name));
        bar->addWidget(b);
        return b;
    };
    if (Entrusts) {
        btnWithdraw = button("btnWithdraw", "撤单");
        // Replaces the name with the tab suffix that the helper has just given, as this button
        // exists on one tab only.
        btnWithdraw->setObjectName(QStringLiteral("btnWithdraw"));
    }
    bar->addStretch();
    Tab.btnAdvQuery = button("btnAdvQuery", "高级查询");
    Tab.btnAdvQuery->hide();
    Tab.btnPrint = button("btnPrint", "打印");
    Tab.btnExport = button("btnExport", "导出");
    Tab.btnFields = button("btnFields", "字段选择");
    Tab.btnQuery = button("btnQuery", "查询");
    col->addLayout(bar);

    Tab.Query = new TKWQuery(this);
    Tab.Query->setObjectName(QStringLiteral("kwqry") + QLatin1String(Tab.Name));
    Tab.Query->SetQueryName(Entrusts ? QStringLiteral("UrgentWd_EntQry") : QStringLiteral("UrgentWd_WithdrawQry"));
    // A query of its own for the count, so that counting does not close the rows on show.
    Tab.Count = new TKWQuery(this);
    Tab.Count->SetQueryName(Entrusts ? QStringLiteral("UrgentWd_EntQryCount") : QStringLiteral("UrgentWd_WithdrawQryCount"));
    Tab.Model = new TDataGridModel(Tab.Query, this);
    // Dates, times, amounts and prices in their display forms, the price type by name.
    Tab.Model->Text = [Model = Tab.Model](int Row, const QString& Field, const QString& Raw) -> std::optional<QString> {
        const auto text = [&](const char* Name) { return Model->Raw(Row, QLatin1StringView(Name)).trimmed(); };
        if (IsField(Field, "L_DATE"))
            return FormatIntDateText(Raw);
        if (IsField(Field, "L_ENTRUST_TIME"))
            return FormatIntTimeText(Raw);
        if (IsField(Field, "L_ENTRUST_AMOUNT") || IsField(Field, "L_BUSIN_AMOUNT") || IsField(Field, "L_CANCEL_AMOUNT"))
            return FormatFloatMask(Raw.toDouble(), u"#,##0");
        // By the security's decimals, as the desk's tickets and lists show its prices.
        if (IsField(Field, "EN_ENTRUST_PRICE"))
            return PriceTextWithDecimals(
                Raw.toDouble(), RowPriceDecimals(text("vc_inter_code"), text("c_market_no"), text("vc_report_code")));
        // A price type code has a name only together with market and direction. If the reply lacks
        // either field no display form is given; if the lookup finds nothing, or the store is
        // absent, the text is empty.
        if (IsField(Field, "C_PRICE_TYPE")) {
            TKwDataSet* ds = Model->DataSet();
            if (!ds->FindField(QStringLiteral("c_market_no")) || !ds->FindField(QStringLiteral("c_entrust_direction")))
                return std::nullopt;
            TMemStoreRef<IEntrustDirectionDetail> details("EntrustDirectionDetail");
            const REntrustPriceType* t = details.get() ? details->GetPriceType(text("c_market_no"),
                                                                               text("c_entrust_direction"), Raw.trimmed())
                                                       : nullptr;
            return t && t->Name ? GbkDecode(QByteArrayView(t->Name)) : QString();
        }
        return std::nullopt;
    };
    auto* host = new QWidget(Sheet);
    // Only the first tab allows several rows to be selected, since its selection is what gets
    // withdrawn in one go.
    Tab.Grid = MakeDataGrid(
        host, QString::fromLatin1(Entrusts ? "dbgrdhEntrust" : "dbgrdhWithdraw"),
        {.model = Tab.Model,
         .selection = Entrusts ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection,
         .rowHeader = true,
         .rowHeight = 20,
         .fill = true});
    Tab.Grid->setSortingEnabled(true);
    Tab.Grid->setItemDelegate(new TUrgentGridDelegate(Tab.Grid, Tab.Model));
    // The result is not kept: the filter installs itself on the viewport and is freed with the
    // grid, its parent.
    new TUrgentHintFilter(Tab.Grid, Tab.Model, &hintPauseMs_);
    col->addWidget(host, 1);

    auto* footer = new QHBoxLayout;
    Tab.chkShowOthers = new TKwCheckBox(QStringLiteral("显示他人委托"), Sheet);
    Tab.chkShowOthers->setObjectName(QStringLiteral("chkShowOthers") + QLatin1String(Tab.Name));
    Tab.pnlPager = new QWidget(Sheet);
    Tab.pnlPager->setObjectName(QStringLiteral("pnlPager") + QLatin1String(Tab.Name));
    Tab.pnlPager->setMinimumHeight(24);
    Tab.lblFailure = new QLabel(Sheet);
    Tab.lblFailure->setObjectName(QStringLiteral("lblFailure") + QLatin1String(Tab.Name));
    Tab.lblFailure->setStyleSheet(QStringLiteral("color: #c00000"));
    if (Entrusts) {
        footer->addWidget(Tab.chkShowOthers);
        footer->addWidget(Tab.lblFailure, 1);
        footer->addWidget(Tab.pnlPager, 2);
    } else {
        footer->addWidget(Tab.pnlPager, 2);
        footer->addWidget(Tab.lblFailure, 1);
        footer->addWidget(Tab.chkShowOthers);
    }
    col->addLayout(footer);

    Tab.PagerSql = new TPagerSqlInfo;
    Tab.Pager = new TPager(Tab.pnlPager, Tab.PagerSql);
    Tab.Pager->SetPageSize(kPageSize);
    Tab.Printer = new TGridPrinter(this);
    Tab.Printer->DBGridEh = Tab.Grid;

    TTab* t = &Tab;
    // The pager may call back while Load is setting its count or rebuilding it. Testing Loading
    // here, before Restore is touched, stops such a call from starting a second load or altering
    // the flag. A change of page starts at the top row, because the old selection belongs to other
    // rows.
    Tab.Pager->OnPageSql = [this, t](TPager*, const QString&) {
        if (t->Loading)
            return;
        t->Restore = false;
        Load(*t);
    };
    // A repeated query keeps selection and scroll position. The second tab rebuilds its conditions
    // first, because its table depends on the chosen dates and the current day; the first tab's
    // Items change only through its search form.
    connect(Tab.btnQuery, &QPushButton::clicked, this, [this, t, Entrusts] {
        if (!Entrusts)
            BuildWithdrawConditions();
        t->Restore = true;
        Load(*t);
    });
    // Other people's orders change the result set, so the list starts again at its first row.
    connect(Tab.chkShowOthers, &QAbstractButton::clicked, this, [this, t, Entrusts] {
        if (!Entrusts)
            BuildWithdrawConditions();
        t->Restore = false;
        Load(*t);
    });
    connect(Tab.btnAdvQuery, &QPushButton::clicked, this, [this, t] { btnAdvQueryClick(*t); });
    connect(Tab.btnPrint, &QPushButton::clicked, this, [this, t] { btnPrintClick(*t); });
    connect(Tab.btnExport, &QPushButton::clicked, this, [this, t] { btnExportClick(*t); });
    connect(Tab.btnFields, &QPushButton::clicked, this, [t] { ShowColumnChooser(t->Grid, true, false); });
}

// The queries run at the first show and not in the constructor. Spontaneous events, such as the
// window coming back from being minimised, are passed over. The second tab's conditions must exist
// before its load, as QueryInput reads Items and WithdrawTable.
void TfrmUrgentEntrustWithdraw::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    if (shown_ || e->spontaneous())
        return;
    shown_ = true;
    LoadUrgentEntrusts();
    BuildWithdrawConditions();
    LoadWithdrawnEntrusts();
}

// Without a search form a fixed market condition and the table TEntrusts apply. With one, items
// and table both come from its choices, and they must be set together, since both go into the same
// condition. The table in use is passed in and replaced by the result.
void TfrmUrgentEntrustWithdraw::BuildWithdrawConditions()
{
    if (!Withdraw.Search) {
        Withdraw.Items = QStringLiteral("c_market_no in ('1', '2', 'H') ") + kSep;
        WithdrawTable = QStringLiteral("TEntrusts");
        return;
    }
    const TUrgentChoices c = Withdraw.Search->Choices();
    Withdraw.Items = BuildUrgentWithdrawItems(c);
    WithdrawTable = UrgentWithdrawTable(c.Begin, c.End, Withdraw.Search->Today(), WithdrawTable);
}

void TfrmUrgentEntrustWithdraw::BuildEntrustConditions()
{
    Entrust.Items = Entrust.Search ? BuildUrgentEntrustItems(Entrust.Search->Choices()) : QString();
}

// Takes a fresh snapshot for the count and again for the page, so RunPage sees the pager after it
// has received the new total. The page is at least 1: page 0 would ask for rownum<=0 and return
// nothing.
TUrgentQueryInput TfrmUrgentEntrustWithdraw::QueryInput(const TTab& Tab) const
{
    TUrgentQueryInput in;
    GetOperatorNo(in.OperatorNo);
    in.CompanyNo = CompanyNo;
    in.ShowOthers = Tab.chkShowOthers->isChecked();
    in.Items = Tab.Items;
    in.Page = std::max(1, Tab.Pager->Info().CurrentPage);
    in.PageSize = Tab.Pager->Info().PageSize;
    in.Table = WithdrawTable;
    return in;
}

// Reads the dataset's text, not the display form of the grid, so numbers can be parsed without
// thousands separators. A missing field or a row outside the data, such as -1 for no current row,
// gives an empty string.
QString TfrmUrgentEntrustWithdraw::RowText(const TTab& Tab, int Row, const char* Field) const
{
    TKwField* f = Tab.Query->FindField(QLatin1String(Field));
    return f && Row >= 0 && Row < Tab.Query->RecordCount() ? Tab.Query->TextAt(Row, f->Index()).trimmed() : QString();
}

// Total is 0 when the query returns no row or fails; the return value tells the two apart. On
// false, Load skips both pager count and page, so the list on show stays as it was.
bool TfrmUrgentEntrustWithdraw::RunCount(TTab& Tab, int& Total)
{
    const bool entrusts = &Tab == &Entrust;
    const TUrgentQueryInput in = QueryInput(Tab);
    Total = 0;
    try {
        Tab.Count->Close();
        Tab.Count->SetQueryCondition(entrusts ? UrgentEntrustCountCondition(in) : UrgentWithdrawCountCondition(in));
        Tab.Count->Open();
        // If there were several rows the last one's count would stand.
        for (Tab.Count->First(); !Tab.Count->Eof(); Tab.Count->Next())
            Total = int(Tab.Count->FieldByName(QStringLiteral("entrust_count")).AsInteger());
        Tab.Count->Close();
        return true;
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        WriteDebugLog((entrusts ? QStringLiteral("异常撤单，获取委托总数据量出错：")
                                : QStringLiteral("异常撤单，获取已撤单委托总数据量出错：")) +
                      text);
        Tab.lblFailure->setText(QStringLiteral("查询失败：") + text);
        Total = 0;
        return false;
    }
}

// Fetches the current page. The old data is copied before Close, because closing drops it, and is
// put back if the new query throws. False only tells Load to leave out the name lookup.
bool TfrmUrgentEntrustWithdraw::RunPage(TTab& Tab)
{
    const bool entrusts = &Tab == &Entrust;
    const TUrgentQueryInput in = QueryInput(Tab);
    // A failed page keeps the rows that were there.
    const QVariant kept = Tab.Query->Active() ? Tab.Query->GetData() : QVariant();
    try {
        Tab.Query->Close();
        Tab.Query->SetQueryCondition(entrusts ? UrgentEntrustPageCondition(in) : UrgentWithdrawPageCondition(in));
        Tab.Query->Open();
        return true;
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        WriteDebugLog(QStringLiteral("异常撤单，获取委托总数据量出错：") + text);
        Tab.lblFailure->setText(QStringLiteral("查询失败：") + text);
        try {
            Tab.Query->Close();
            Tab.Query->SetData(kept);
        } catch (const std::exception&) {
            // The failure is shown above; the rows kept may not come back.
        }
        return false;
    }
}

// Fills the columns the server leaves to the client: status, market and direction names, and the
// security's code and name. The fields must already be in the reply; if one is missing, no row is
// changed.
void TfrmUrgentEntrustWithdraw::FillLookedUpFields(TTab& Tab)
{
    TKWQuery* q = Tab.Query;
    if (!q->Active() || q->IsEmpty())
        return;
    TKwField *code = q->FindField(QStringLiteral("vc_inter_code")),
             *status = q->FindField(QStringLiteral("c_entrust_status")),
             *direction = q->FindField(QStringLiteral("c_entrust_direction"));
    TKwField *statusName = q->FindField(QStringLiteral("vc_entrust_status_name")),
             *market = q->FindField(QStringLiteral("c_market_no")),
             *marketName = q->FindField(QStringLiteral("vc_market_name")),
             *reportCode = q->FindField(QStringLiteral("vc_report_code")),
             *stockName = q->FindField(QStringLiteral("vc_stock_name")),
             *directionName = q->FindField(QStringLiteral("vc_entrust_dir_name"));
    if (!code || !status || !direction || !statusName || !market || !marketName || !reportCode || !stockName ||
        !directionName)
        return;
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    TMemStoreRef<IMarketinfo> markets("Marketinfo");
    q->ModifyRows([&](int row, TKwRowTexts& out) {
        const RStockinfo* s = stocks.get() ? stocks->GetStock(q->TextAt(row, code->Index()).trimmed()) : nullptr;
        // The market of the known security takes precedence over the row's own and is written back
        // below, so the direction name here and the later price and price type lookups use the
        // same market.
        const QString m = s ? GbkDecode(QByteArrayView(s->Market)) : q->TextAt(row, market->Index()).trimmed();
        const RMarketinfo* mi = markets.get() ? markets->GetMarket(m) : nullptr;
        out.Set(statusName->Index(), GetEntrustStatusName(q->TextAt(row, status->Index()).trimmed()));
        out.Set(market->Index(), m);
        out.Set(marketName->Index(), mi ? GbkDecode(QByteArrayView(mi->Name)) : QString());
        // For an unknown security the code and name from the reply are kept rather than blanked.
        if (s) {
            out.Set(reportCode->Index(), GbkDecode(QByteArrayView(s->ReportCode)));
            out.Set(stockName->Index(), GbkDecode(QByteArrayView(s->Name)));
        }
        out.Set(directionName->Index(), DirectionName(m, q->TextAt(row, direction->Index()).trimmed()));
    });
}

// Runs once per tab, after the first reply, because the columns are found through the fields of an
// open query. Laid is set only past this test, so a failed first load is made up for by a later
// one.
void TfrmUrgentEntrustWithdraw::LayColumns(TTab& Tab)
{
    if (Tab.Laid || !Tab.Query->Active())
        return;
    Tab.Laid = true;
    const bool entrusts = &Tab == &Entrust;
    const std::span<const TDataGridColumn> columns = entrusts ? std::span<const TDataGridColumn>(kEntrustColumns)
                                                              : std::span<const TDataGridColumn>(kWithdrawColumns);
    QHeaderView* header = Tab.Grid->horizontalHeader();
    header->setMinimumSectionSize(10);  // the status icon's column is 24 wide
    InstallColumns(Tab.Grid, Tab.Model, columns);
    int visual = 0;
    // moveSection takes visual positions, while a field index is the logical one, hence the
    // conversion at each step, as earlier moves have shifted the rest. The counter rises only for
    // fields found: if the second of three is absent, the third lands at position 1 and leaves no
    // gap.
    for (const TDataGridColumn& c : columns)
        if (TKwField* f = Tab.Query->FindField(QLatin1String(c.field)))
            header->moveSection(header->visualIndex(f->Index()), visual++);
    // Comes last so that the user's saved order and widths win over the defaults just set.
    RestoreGridLayout(Tab.Grid, kLayoutFile, QStringLiteral("UrgentEntrustWD_") + QLatin1String(Tab.Name));
}

// Remembers rows by order number and not by position, because a reload may add, drop or reorder
// rows.
void TfrmUrgentEntrustWithdraw::SaveGridSelection(TTab& Tab)
{
    Tab.ScrollTop = Tab.Grid->verticalScrollBar()->value();
    Tab.CurrentKey = RowText(Tab, Tab.Grid->currentIndex().row(), "l_entrust_serial_no");
    Tab.SelectedKeys.clear();
    for (const QModelIndex& i : Tab.Grid->selectionModel()->selectedRows())
        Tab.SelectedKeys << RowText(Tab, i.row(), "l_entrust_serial_no");
}

// Finds the remembered orders in the rows now loaded; those no longer there are simply not
// selected. It handles pending events on the way, so callers must have the grid disabled before
// the call.
void TfrmUrgentEntrustWithdraw::RestoreGridSelection(TTab& Tab)
{
    QItemSelectionModel* sel = Tab.Grid->selectionModel();
    sel->clearSelection();
    const std::set<QString> keys(Tab.SelectedKeys.begin(), Tab.SelectedKeys.end());
    int current = -1;
    QItemSelection chosen;
    for (int r = 0; r < Tab.Query->RecordCount(); ++r) {
        // Events are let through at rows 19, 39, 59 and so on, which keeps the window responding
        // in a long page.
        if (r % 20 == 19)
            QApplication::processEvents();
        const QString key = RowText(Tab, r, "l_entrust_serial_no");
        if (keys.count(key))
            chosen.select(Tab.Model->index(r, 0), Tab.Model->index(r, Tab.Model->columnCount() - 1));
        if (key == Tab.CurrentKey)
            current = r;
    }
    // NoUpdate moves the current row without touching the selection. The collected rows are then
    // selected in one call, so the selection changes once and not row by row.
    if (current >= 0)
        sel->setCurrentIndex(Tab.Model->index(current, Tab.Grid->currentIndex().column() < 0 ? 0 : 0),
                             QItemSelectionModel::NoUpdate);
    sel->select(chosen, QItemSelectionModel::Select);
    // The scroll position goes back after the current index, since setting that may scroll the
    // view. If the former current order is gone, the old position is not applied.
    if (current >= 0)
        Tab.Grid->verticalScrollBar()->setValue(Tab.ScrollTop);
}

// Estimates the needed height with 40 pixels to spare. With rows of 20 and a header of 24, 20 rows
// need 464: a grid 500 high switches the bar off, one 450 high lets it appear as needed.
void TfrmUrgentEntrustWithdraw::FitScrollBar(TTab& Tab)
{
    const int rows = Tab.Model->rowCount();
    const int need = rows * Tab.Grid->verticalHeader()->defaultSectionSize() + Tab.Grid->horizontalHeader()->height() + 40;
    Tab.Grid->setVerticalScrollBarPolicy(need > Tab.Grid->height() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// Refreshes one tab and may be called at any time: a call during a running load does nothing.
// BeginUpdate and the disabled grid are undone further down on success and failure alike, which
// works because RunCount and RunPage turn query exceptions into a false result.
void TfrmUrgentEntrustWithdraw::Load(TTab& Tab)
{
    if (Tab.Loading)
        return;
    Tab.Loading = true;
    // Copied because a button handler that runs while events are processed can change Tab.Restore
    // before its own Load call is turned away.
    const bool restore = Tab.Restore;
    Tab.Query->BeginUpdate();
    Tab.Grid->setEnabled(false);
    // Must come before the queries, as the rows the selection refers to are about to be replaced.
    if (restore)
        SaveGridSelection(Tab);
    Tab.lblFailure->clear();
    {
        TWaitCursor wait;
        int total = 0;
        // The total goes to the pager before the page is fetched, because the page range is built
        // from the pager's state.
        if (RunCount(Tab, total)) {
            Tab.Pager->SetRecordCount(total);
            if (RunPage(Tab))
                FillLookedUpFields(Tab);
        }
    }
    Tab.Query->EndUpdate();
    LayColumns(Tab);
    Tab.Pager->Rebuild();
    if (restore) {
        RestoreGridSelection(Tab);
    } else if (Tab.Model->rowCount() > 0) {
        Tab.Grid->selectionModel()->setCurrentIndex(Tab.Model->index(0, 0), QItemSelectionModel::NoUpdate);
        Tab.Grid->scrollToTop();
    }
    FitScrollBar(Tab);
    Tab.Grid->setEnabled(true);
    // Disabling the grid took the keyboard focus from it, so it is handed back when the window is
    // on show.
    if (isVisible())
        Tab.Grid->setFocus();
    // Cleared last, so that pager callbacks from Rebuild and clicks handled during the selection's
    // return are still held off.
    Tab.Loading = false;
}

// Withdraws the selected orders of the first tab. Button and grid are disabled for the duration,
// and the selection is saved and restored around it, since the rows are modified in between.
void TfrmUrgentEntrustWithdraw::btnWithdrawClick()
{
    TTab& t = Entrust;
    if (t.Loading || !t.Grid->isEnabled())
        return;
    if (!t.Query->Active() || t.Query->IsEmpty()) {
        ShowInfoBox(QStringLiteral("请选择要撤销的委托。"), QStringLiteral("提示"));
        return;
    }
    btnWithdraw->setEnabled(false);
    TWaitCursor wait;
    QItemSelectionModel* sel = t.Grid->selectionModel();
    // With nothing selected the current row is taken, or row 0 when there is none (-1 becomes 0).
    // This happens before SaveGridSelection, so the row taken is also the one restored.
    if (sel->selectedRows().isEmpty()) {
        const int current = std::max(0, t.Grid->currentIndex().row());
        sel->select(t.Model->index(current, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    t.Grid->setEnabled(false);
    SaveGridSelection(t);

    std::vector<std::unique_ptr<TUrgentWithdrawEntrust>> owned;
    for (const QModelIndex& i : sel->selectedRows()) {
        const int r = i.row();
        // Selected orders in another status are left out without a message; the message below
        // appears only when none remains.
        if (!IsUrgentWithdrawable(RowText(t, r, "c_entrust_status")))
            continue;
        auto e = std::make_unique<TUrgentWithdrawEntrust>();
        e->l_entrust_serial_no = RowText(t, r, "l_entrust_serial_no").toInt();
        e->vc_stock_name = RowText(t, r, "vc_stock_name");
        e->vc_report_code = RowText(t, r, "vc_report_code");
        e->vc_entrust_dir_name = RowText(t, r, "vc_entrust_dir_name");
        e->vc_fund_name = RowText(t, r, "vc_fund_name");
        e->vc_asset_name = RowText(t, r, "vc_asset_name");
        e->l_entrust_amount = RowText(t, r, "l_entrust_amount").toDouble();
        e->en_entrust_price = RowText(t, r, "en_entrust_price").toDouble();
        e->vc_entrust_status_name = RowText(t, r, "vc_entrust_status_name");
        owned.push_back(std::move(e));
    }
    if (owned.empty()) {
        ShowInfoBox(QStringLiteral("没有可以撤销的委托。"), QStringLiteral("提示"));
    } else {
        // The service works on plain pointers while owned keeps the objects alive; owned must last
        // until the error codes have been read below.
        std::vector<TUrgentWithdrawEntrust*> entrusts;
        for (const auto& e : owned)
            entrusts.push_back(e.get());
        TUrgentWithdrawActionInfo info;
        info.ConfirmBeforeSend = true;
        info.ShowResult = true;
        info.ShowAccount = true;
        info.ShowUnit = AccountMode != 1;
        // The second argument is the last index, not the count: three orders pass 2. A negative
        // result leaves the rows unmarked.
        if (UrgentWithdrawEntrusts(entrusts, int(entrusts.size()) - 1, &info) >= 0) {
            QList<int> accepted;
            // A batch can succeed in part, so only orders with error code 0 are marked as
            // withdrawn.
            for (const TUrgentWithdrawEntrust* e : entrusts)
                if (e->ErrCode == 0)
                    accepted << e->l_entrust_serial_no;
            MarkEntrustsWithdrawn(accepted);
        }
    }
    RestoreGridSelection(t);
    t.Grid->setEnabled(true);
    btnWithdraw->setEnabled(true);
}

// Updates the loaded rows in place of a new query. Code and name are set together because the icon
// is drawn from the code and the status column shows the name. Status 9 fails
// IsUrgentWithdrawable, so pressing the button again does not send these orders twice. The next
// load replaces the marks with what the server reports.
void TfrmUrgentEntrustWithdraw::MarkEntrustsWithdrawn(const QList<int>& Serials)
{
    TKWQuery* q = Entrust.Query;
    TKwField *serial = q->FindField(QStringLiteral("l_entrust_serial_no")),
             *status = q->FindField(QStringLiteral("c_entrust_status")),
             *statusName = q->FindField(QStringLiteral("vc_entrust_status_name"));
    if (Serials.isEmpty() || !serial || !status || !statusName)
        return;
    const std::set<int> marked(Serials.begin(), Serials.end());
    const QString withdrawn = GetEntrustStatusName(QStringLiteral("9"));
    q->ModifyRows([&](int row, TKwRowTexts& out) {
        if (!marked.count(q->TextAt(row, serial->Index()).trimmed().toInt()))
            return;
        out.Set(status->Index(), QStringLiteral("9"));
        out.Set(statusName->Index(), withdrawn);
    });
}

// The form is created on first use and kept, because the condition builders read its choices again
// later. Cancelling leaves conditions and list untouched; accepting starts the new result at its
// first row.
void TfrmUrgentEntrustWithdraw::btnAdvQueryClick(TTab& Tab)
{
    const bool entrusts = &Tab == &Entrust;
    if (!Tab.Search)
        Tab.Search = new TfrmSearchFormUrgentWithdraw(this, entrusts ? 1 : 2);
    if (Tab.Search->exec() != QDialog::Accepted)
        return;
    if (entrusts)
        BuildEntrustConditions();
    else
        BuildWithdrawConditions();
    Tab.Restore = false;
    Load(Tab);
}

void TfrmUrgentEntrustWithdraw::btnPrintClick(TTab& Tab)
{
    QString op, name;
    // The number has to be fetched first, as the name is looked up by it.
    GetOperatorNo(op);
    GetOperatorName(op, name);
    Tab.Printer->SetPrintedBy(name);
    Tab.Printer->Landscape = true;
    Tab.Printer->MarginsCm = 0.2;
    Tab.Printer->PageFooterCenterText = QStringLiteral("第&[Page]页/共&[Pages]页");
    Tab.Printer->PageFooterRightText = QStringLiteral("打印时间:&[LongDate] &[Time]");
    Tab.Printer->Preview(this);
}

void TfrmUrgentEntrustWithdraw::btnExportClick(TTab& Tab)
{
    QString file;
    TGridExportKind kind = TGridExportKind::Xlsx;
    // Cancelling the file choice ends here, before anything is written.
    if (!ChooseGridExportFile(this, file, kind))
        return;
    try {
        ExportGridToFile(Tab.Grid, file, kind);
    } catch (const std::exception& e) {
        // A failed export, such as a file that cannot be written, becomes a message, so the
        // exception does not leave the click handler and pass through Qt's event loop.
        ShowInfoBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
}

}  // namespace orders

#include "urgententrustwithdraw.moc"
