/*
 * Builds a query window and keeps its grid, dataset and buttons in step. The constructor lays out
 * the widgets, then binds the grid to the cursor, wires the buttons and sets the refresh defaults,
 * in that order. Showing the form normally clicks btnQuery, which runs the virtual btnQueryClick;
 * a refresh stores the current record's key, clicks the same button and looks the key up again.
 * The following_ flag is shared by both cursor handlers and RelocateRecord, so a move made by one
 * side is not echoed by the other.
 */
#include "framework/ui/forms/baseform.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/forms/gridprint.h"
#include "framework/ui/forms/tnskinsubclass.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

qint64 SteadyClockMs()
{
    // The timer starts once, on the first call, so all callers in the process measure from the
    // same origin. The added 1 makes that first call return about 1, and one 250 ms later about
    // 251.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed() + 1;
}

QString CachedOperatorName()
{
    QString no;
    GetOperatorNo(no);
    // A blank operator number ends the lookup with an empty name; any other is passed on as it
    // came, untrimmed.
    if (no.trimmed().isEmpty())
        return QString();
    QString name;
    GetOperatorName(no, name);
    return name;
}

// Clock must be set before the body runs, because connectSignals ends in FormCreate, which calls
// it.
TfrmBaseForm::TfrmBaseForm(QWidget* parent) : TfrmBaseDock(parent), Clock(SteadyClockMs), OperatorName(CachedOperatorName)
{
    setupUi();
    connectSignals();
}

void TfrmBaseForm::setupUi()
{
    // The dock form's constructor has already given the form a name, caption, size and font; these
    // calls replace them.
    setObjectName(QStringLiteral("frmBaseForm"));
    SetCaption(QStringLiteral("frmBaseForm"));
    resize(1008, 500);
    setFont(SkinFont(QStringLiteral("宋体"), 12));

    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    pnlMain = new QWidget(Client());
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    outer->addWidget(pnlMain);
    auto* main = new QVBoxLayout(pnlMain);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);

    ToolBar1 = new QToolBar(pnlMain);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(26);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const auto tool = [this](const char* name, const QString& text, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(ToolBar1);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolTip(text);
        b->setIcon(style()->standardIcon(icon));
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        return b;
    };
    ToolBar1->addSeparator();
    btnRefresh = tool("btnRefresh", QStringLiteral("刷新"), QStyle::SP_BrowserReload);
    ToolBar1->addWidget(btnRefresh);
    ToolBar1->addSeparator();
    btnFieldSelect = tool("btnFieldSelect", QStringLiteral("字段选择"), QStyle::SP_FileDialogDetailedView);
    tbtnPrint = tool("tbtnPrint", QStringLiteral("打印"), QStyle::SP_FileDialogContentsView);
    tbtnExport = tool("tbtnExport", QStringLiteral("导出"), QStyle::SP_DialogSaveButton);
    for (QToolButton* b : {btnFieldSelect, tbtnPrint, tbtnExport})
        ToolBar1->addWidget(b);
    main->addWidget(ToolBar1);

    pnl1 = new QWidget(pnlMain);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    pnl1->setFixedHeight(43);
    auto* bar = new QHBoxLayout(pnl1);
    bar->setContentsMargins(8, 8, 20, 10);
    bar->setSpacing(5);
    // The stretch comes before the buttons, so spare width collects on the left and the buttons
    // stay at the right.
    bar->addStretch();
    const auto button = [this, bar](const char* name, const QString& text) {
        auto* b = new QPushButton(text, pnl1);
        b->setObjectName(QString::fromLatin1(name));
        b->setFixedSize(75, 25);
        b->setAutoDefault(false);
        bar->addWidget(b, 0, Qt::AlignTop);
        return b;
    };
    btnQuery = button("btnQuery", QStringLiteral("查询"));
    btnReflush = button("btnReflush", QStringLiteral("刷新"));
    btnSelectFiled = button("btnSelectFiled", QStringLiteral("字段选择"));
    btnPrint = button("btnPrint", QStringLiteral("打印"));
    btnExport = button("btnExport", QStringLiteral("导出"));
    main->addWidget(pnl1);

    pnlClient = new QWidget(pnlMain);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    auto* client = new QVBoxLayout(pnlClient);
    client->setContentsMargins(4, 0, 4, 4);
    dbgrdhbase = new QTableView(pnlClient);
    dbgrdhbase->setObjectName(QStringLiteral("dbgrdhbase"));
    dbgrdhbase->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgrdhbase->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgrdhbase->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Sorted by a title click only, never on arrival: the rows keep the query's order.
    dbgrdhbase->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Enabling sorting sorts at once by the header's current indicator, so the indicator has to be
    // cleared first.
    dbgrdhbase->setSortingEnabled(true);
    dbgrdhbase->verticalHeader()->hide();
    dbgrdhbase->horizontalHeader()->setHighlightSections(false);
    dbgrdhbase->horizontalHeader()->setSectionsMovable(true);
    client->addWidget(dbgrdhbase);
    main->addWidget(pnlClient, 1);

    kwqrybase = new TKWQuery(this);
    kwqrybase->setObjectName(QStringLiteral("kwqrybase"));
    kwqrybase->SetQueryName(QStringLiteral("UnitStock001"));
    dsbase = new TKwDataSetModel(kwqrybase, this);
    dsbase->setObjectName(QStringLiteral("dsbase"));
    // setModel gives the view a new selection model, so BindGridToCursor may connect only after
    // this; setting another model later would leave its handler on the old selection.
    dbgrdhbase->setModel(dsbase);

    PrintDBGridEh1 = new TGridPrinter(this);
    PrintDBGridEh1->setObjectName(QStringLiteral("PrintDBGridEh1"));
    PrintDBGridEh1->DBGridEh = dbgrdhbase;
    PrintDBGridEh1->Landscape = true;
    PrintDBGridEh1->MarginsCm = 2;
    PrintDBGridEh1->PageFooterCenterText = QStringLiteral("第&[Page]页/共&[Pages]页");
    PrintDBGridEh1->PageFooterRightText = QStringLiteral("打印时间:&[LongDate] &[Time]");
    // The leading :: reaches the free function; without it the name would find the member being
    // assigned here.
    ShowColumnChooser = [](QTableView* grid) { ::ShowColumnChooser(grid, false, true); };
}

void TfrmBaseForm::connectSignals()
{
    BindGridToCursor();
    // The virtual call is resolved when the button is clicked, so a descendant's override runs
    // although the connection is made during base construction.
    connect(btnQuery, &QPushButton::clicked, this, [this] { btnQueryClick(); });
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(btnReflush), static_cast<QAbstractButton*>(btnRefresh)})
        connect(b, &QAbstractButton::clicked, this, &TfrmBaseForm::btnReflushClick);
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(btnSelectFiled), static_cast<QAbstractButton*>(btnFieldSelect)})
        connect(b, &QAbstractButton::clicked, this, &TfrmBaseForm::btnSelectFiledClick);
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(btnExport), static_cast<QAbstractButton*>(tbtnExport)})
        connect(b, &QAbstractButton::clicked, this, &TfrmBaseForm::btnExportClick);
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(btnPrint), static_cast<QAbstractButton*>(tbtnPrint)})
        connect(b, &QAbstractButton::clicked, this, &TfrmBaseForm::btnPrintClick);
    // The form's create handler runs once its controls are wired.
    FormCreate();
}

TfrmBaseForm::~TfrmBaseForm() = default;

void TfrmBaseForm::FormCreate()
{
    LocateFieldName = QStringLiteral("vc_report_code");
    // Creation counts as a refresh, so CanRefresh refuses until the interval has passed.
    // Descendant constructors run after this and can still replace the field name and the
    // interval.
    lastRefresh_ = Clock();
    MinRefreshIntervalMs = 800;
}

bool TfrmBaseForm::QueryActive() const
{
    return kwqrybase->Active();
}

void TfrmBaseForm::BindGridToCursor()
{
    // The grid's current row is the dataset's current record, both ways.
    connect(dbgrdhbase->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        // Rows count from 0 and records from 1, so row 4 is record 5. Nothing is moved when the
        // dataset already stands there.
        if (following_ || !current.isValid() || !kwqrybase->Active() || kwqrybase->RecNo() == current.row() + 1)
            return;
        // While this is set, a CurrentChanged raised by SetRecNo is ignored by the handler below.
        // The catch matters too: a KwError leaving here would keep the flag set and stop both
        // handlers.
        following_ = true;
        try {
            kwqrybase->SetRecNo(current.row() + 1);
        } catch (const KwError&) {
            // a record that cannot be left (a failed post) keeps the cursor where it is
        }
        following_ = false;
    });
    connect(kwqrybase, &TKwDataSet::CurrentChanged, this, [this](int row) {
        // Here the row counts from 0. One outside the model is dropped, since it would give an
        // invalid index and clear the grid's current cell.
        if (following_ || row < 0 || row >= dsbase->rowCount())
            return;
        following_ = true;
        // With no current cell the column is -1, which becomes 0; otherwise the user's column is
        // kept while the row changes.
        const int column = qMax(0, dbgrdhbase->currentIndex().column());
        const QModelIndex at = dsbase->index(row, column);
        dbgrdhbase->setCurrentIndex(at);
        dbgrdhbase->scrollTo(at);
        following_ = false;
    });
}

void TfrmBaseForm::showEvent(QShowEvent* event)
{
    TfrmBaseDock::showEvent(event);
    // Every show the program asks for (a docked form shown again queries again); making an
    // icon of the window and bringing it back hides and shows the form too, and that is no
    // new show.
    if (!event->spontaneous() && !iconTransition_)
        FormShow();
}

void TfrmBaseForm::NoteWindowState(QEvent* event)
{
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    // Both states are joined so that either direction counts: minimising has the flag in the new
    // state, restoring has it in the old one. Maximising a normal window has it in neither and is
    // ignored.
    const bool icon = (change->oldState() | FrameWindow()->windowState()) & Qt::WindowMinimized;
    if (!icon || iconTransition_)
        return;
    // The hides and shows of the change follow at once; the next turn of the loop ends it.
    iconTransition_ = true;
    // With this as the context, the call is dropped if the form is destroyed first. Further
    // changes before it runs return above and queue no second reset.
    QMetaObject::invokeMethod(
        this, [this] { iconTransition_ = false; }, Qt::QueuedConnection);
}

bool TfrmBaseForm::eventFilter(QObject* watched, QEvent* event)
{
    // Only the current parent's events are looked at, and they are passed on, not consumed.
    if (watched == parentWidget())
        NoteWindowState(event);
    return TfrmBaseDock::eventFilter(watched, event);
}

void TfrmBaseForm::FormShow()
{
    if (ReopenOnShow) {
        // The BeginQueryUpdate here is paired with the EndQueryUpdate at the end of RunQuery, so
        // the calls have to stay together or the grid stops painting.
        CloseQuery();
        BeginQueryUpdate();
        RunQuery();
    } else {
        // This goes through the button, so a disabled btnQuery means no query on show; the branch
        // above calls the handler directly and does not depend on the button.
        btnQuery->click();
    }
}

bool TfrmBaseForm::event(QEvent* event)
{
    // A resume can also arrive as an event, for a query whose end is announced later; it is
    // consumed here.
    if (event->type() == kResumeQueryEvent) {
        EndQueryUpdate();
        return true;
    }
    // A desk window's state is its sub-window's.
    if (event->type() == QEvent::ParentAboutToChange && parentWidget())
        parentWidget()->removeEventFilter(this);
    // The filter was taken off the old parent above, while parentWidget still named it. By now
    // parentWidget names the new one, which is watched only if it is an MDI sub-window.
    if (event->type() == QEvent::ParentChange) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->installEventFilter(this);
    }
    // A form that is its own window receives its state changes here instead of through the filter.
    if (isWindow())
        NoteWindowState(event);
    return TfrmBaseDock::event(event);
}

void TfrmBaseForm::CloseQuery()
{
    kwqrybase->Close();
}

void TfrmBaseForm::BeginQueryUpdate()
{
    kwqrybase->BeginUpdate();
    dbgrdhbase->setUpdatesEnabled(false);
}

void TfrmBaseForm::EndQueryUpdate()
{
    // The check allows a resume with no update open, as when the event arrives after RunQuery has
    // already ended it. The grid's painting is a plain switch, so one call turns it back on.
    if (kwqrybase->IsUpdating())
        kwqrybase->EndUpdate();
    dbgrdhbase->setUpdatesEnabled(true);
}

void TfrmBaseForm::btnQueryClick() { }

void TfrmBaseForm::RunQuery()
{
    btnQueryClick();
    EndQueryUpdate();
}

void TfrmBaseForm::btnReflushClick()
{
    // The key has to be read before the query runs again, while the dataset still stands on the
    // user's record. A closed or empty query, or one without the field, leaves nothing to return
    // to.
    const TKwField* field = QueryActive() && !kwqrybase->IsEmpty() ? kwqrybase->FindField(LocateFieldName) : nullptr;
    if (field) {
        rememberedKey_ = field->AsString();
        relocateColumn_ = qMax(0, dbgrdhbase->currentIndex().column());
    } else {
        // An older key must not survive, or RelocateRecord would jump to a record from an earlier
        // refresh.
        rememberedKey_.reset();
    }
    // The click runs its handler before returning, so RelocateRecord sees the result of a query
    // opened in that handler.
    btnQuery->click();
    RelocateRecord();
}

void TfrmBaseForm::RelocateRecord()
{
    // The field is looked up again because the new run may have returned other columns.
    if (!rememberedKey_ || !QueryActive() || !kwqrybase->FindField(LocateFieldName))
        return;
    try {
        if (!kwqrybase->Locate(LocateFieldName, *rememberedKey_))
            return;
    } catch (const KwError&) {
        return;  // a key the field cannot hold is a record that is gone: the cursor stays
    }
    // The user's column stays, even though reloading the rows dropped the grid's cursor.
    const QModelIndex at = dsbase->index(kwqrybase->RecNo() - 1, relocateColumn_);
    // Locate has already moved the dataset; the flag keeps setCurrentIndex from sending that move
    // back. With column 3 remembered and the grid's cursor lost, the handler alone would land on
    // column 0, while this restores 3.
    following_ = true;
    dbgrdhbase->setCurrentIndex(at);
    dbgrdhbase->scrollTo(at);
    following_ = false;
}

bool TfrmBaseForm::CanRefresh()
{
    const qint64 now = Clock();
    // The comparison is strict: with an interval of 800 and a last refresh at 1000, 1800 is
    // refused and 1801 accepted. A refusal leaves lastRefresh_ alone, so repeated tries do not
    // lengthen the wait.
    if (now - lastRefresh_ > MinRefreshIntervalMs) {
        lastRefresh_ = now;
        return true;
    }
    return false;
}

void TfrmBaseForm::btnSelectFiledClick()
{
    // Calling an empty std::function throws, so a cleared chooser makes the button do nothing.
    if (ShowColumnChooser)
        ShowColumnChooser(dbgrdhbase);
}

bool TfrmBaseForm::ExportTo(const QString& fileName, TGridExportKind kind)
{
    QString name = fileName;
    const QString ext = GridExportExtension(kind);
    // Case is ignored so that a name typed with a capital extension does not get a second one.
    if (!name.endsWith(ext, Qt::CaseInsensitive))
        name += ext;
    try {
        ExportGridToFile(dbgrdhbase, name, kind);
        return true;
    } catch (const KwError& e) {
        QMessageBox::warning(this, QStringLiteral("错误"), e.message());
        return false;
    }
}

void TfrmBaseForm::btnExportClick()
{
    // With no open query there is nothing to write, so the file dialog is not even shown.
    if (!QueryActive())
        return;
    QString file;
    TGridExportKind kind = TGridExportKind::Xlsx;
    if (ChooseGridExportFile(this, file, kind))
        ExportTo(file, kind);
}

void TfrmBaseForm::UpdatePrintFooter()
{
    // The default lookup can raise KwError, which is left to the caller; an unset function gives
    // an empty name.
    PrintDBGridEh1->SetPrintedBy(OperatorName ? OperatorName() : QString());
}

void TfrmBaseForm::btnPrintClick()
{
    // The footer is set before the print dialog opens, so a failed operator lookup shows its error
    // and nothing is printed.
    try {
        UpdatePrintFooter();
    } catch (const KwError& e) {
        ShowErrorBox(e.message());
        return;
    }
    PrintDBGridEh1->PrintWithDialog(this);
}
