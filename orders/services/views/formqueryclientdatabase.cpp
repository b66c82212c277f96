/*
 * Runs a grid view through a load cycle: CanStartLoading takes the view's lock, BeginLoading
 * covers and freezes the grid, EndLoading thaws it, places the cursor and releases the lock. Grid
 * and dataset follow each other through the model ModelOf keeps per dataset, with guards that stop
 * a move from echoing back. The counters showCount_ and loadCount_ decide whether a load may start
 * and whether the cursor returns to its key or goes to the first row. The free functions serve
 * printing, export, header keeping and a log whose writer reports failures through a box in the
 * application's thread.
 */
#include "orders/services/views/formqueryclientdatabase.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/forms/baseform.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridexport.h"
#include "framework/ui/forms/gridprint.h"
#include "framework/ui/forms/syspublic.h"
#include "support/log/writelog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QScrollBar>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace orders {

qint64 SteadyNowMs()
{
    // Started once, by the first call, so the readings of different views share one origin and can
    // be compared.
    static QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    // Offset so that a view made at once still counts its first interval.
    return started.elapsed() + 1000000;
}

void PreviewGridPrint(TGridPrinter* Printer, QWidget* Parent)
{
    QString name;
    // A name that cannot be had must not stop the print: the preview then opens with an empty one.
    try {
        name = CachedOperatorName();
    } catch (const KwError&) {
        name.clear();
    }
    Printer->SetPrintedBy(name);
    Printer->Preview(Parent);
}

void ExportGridByChoice(const QAbstractItemView* Grid, QWidget* Parent)
{
    QString file;
    TGridExportKind kind = TGridExportKind::Xlsx;
    if (!ChooseGridExportFile(Parent, file, kind))
        return;
    // The test ignores case, so a name that already ends in the extension in capitals does not get
    // it twice.
    if (!file.endsWith(GridExportExtension(kind), Qt::CaseInsensitive))
        file += GridExportExtension(kind);
    try {
        ExportGridToFile(Grid, file, kind);
    } catch (const KwError& e) {
        ShowMessageBox(e.message(), QStringLiteral("提示"));
    }
}

namespace {

// One layout file for all views; each view's layoutKey_ tells its entry from the others.
const QString kLayoutFile = QStringLiteral("querydesk");

}  // namespace

// Works with two handlers that share one Kept: the first saves the header before the reset, the
// second restores it or calls Arrange afterwards. Example: a close with 12 columns saves 12 and
// the second handler returns at once, the model having none; the next open finds an empty header,
// so the save stays; if 12 columns come the state is restored, if 9 come Arrange runs.
void KeepHeaderAcrossResets(QTableView* Grid, QAbstractItemModel* Model, std::function<void()> Arrange)
{
    // The dataset has already changed when the model announces it, so the header is what
    // still knows the last columns; a close keeps them for the next open. A reset that brings
    // as many columns leaves the header's sections as they are: nothing to keep then.
    struct Kept {
        QByteArray state;
        // The header's column count when state was saved; 0 means nothing is kept, so the next
        // reset with columns goes to Arrange.
        int columns = 0;
        bool asTheyAre = false;
    };
    // One keeper for a grid and a model. A grid shown on a model again gets it anew: its
    // handlers must follow the placing's, which the grid connected anew with the model.
    struct Keeper : QObject {
        using QObject::QObject;
        // Becomes null when the model dies, so a new model at the same address is not taken for
        // the old one.
        QPointer<QAbstractItemModel> model;
    };
    // A copy of the list, because deleting a keeper takes it out of the grid's own children during
    // the loop.
    const QObjectList children = Grid->children();
    for (QObject* child : children)
        if (auto* k = dynamic_cast<Keeper*>(child); k && k->model == Model)
            delete k;
    // The keeper is the context object of both connections: deleting it, or the grid that owns it,
    // disconnects them.
    auto* keeper = new Keeper(Grid);
    keeper->model = Model;
    auto kept = std::make_shared<Kept>();
    QObject::connect(Model, &QAbstractItemModel::modelAboutToBeReset, keeper, [Grid, Model, kept] {
        kept->asTheyAre = false;
        // An empty header has nothing to save, and returning here leaves the state saved at an
        // earlier close untouched.
        if (Grid->model() != Model || Grid->horizontalHeader()->count() == 0)
            return;
        if (Grid->horizontalHeader()->count() == Model->columnCount()) {
            kept->asTheyAre = true;
            return;
        }
        kept->state = Grid->horizontalHeader()->saveState();
        kept->columns = Grid->horizontalHeader()->count();
    });
    QObject::connect(Model, &QAbstractItemModel::modelReset, keeper, [Grid, Model, kept, Arrange] {
        if (Grid->model() != Model || Model->columnCount() == 0)
            return;
        // The flag is cleared as it is read, so it serves one reset only. The count is compared
        // again because the header may have changed since the first handler ran.
        if (std::exchange(kept->asTheyAre, false) && Grid->horizontalHeader()->count() == Model->columnCount())
            return;
        if (kept->columns == Model->columnCount())
            Grid->horizontalHeader()->restoreState(kept->state);
        else
            Arrange();
        // Marks the saved state as used, so a later reset does not bring back an outdated layout.
        kept->columns = 0;
    });
}

QString LoadingPictureFile(int size)
{
    return ProgramFile(QStringLiteral("skin\\ins\\loading%1.gif").arg(size));
}

void WriteGDebugLog(int Level, const QString& Text)
{
    static TViewLogWriter writer(QStringLiteral("GDebug.log"));
    writer.WriteLog(Level, Text);
}

TViewLogWriter::TViewLogWriter(const QString& fileName) : TWriteLogThread(fileName) { }

// Wakes a writer waiting in WriteFailed before StopWriting is called, so that the end does not
// depend on a box being closed. The flag is set under the lock; otherwise the waiting thread could
// test it just before the change and miss the notification.
TViewLogWriter::~TViewLogWriter()
{
    {
        std::lock_guard lock(wait_->lock);
        wait_->stopping = true;
    }
    wait_->wake.notify_all();
    StopWriting();
}

// Runs when a line could not be written, and holds the writer up until the box is closed and a
// pause has passed. failures_ is not set back by a success: failures 1 and 2 show the plain text,
// the third and later ones add the advice.
void TViewLogWriter::WriteFailed(const Item&, const QString& error)
{
    constexpr int kWarnAfter = 3;
    ++failures_;
    QString text = QStringLiteral("写日志文件") + fileName() + QStringLiteral("出错:") + error;
    if (failures_ >= kWarnAfter)
        text += QStringLiteral("\r\n写日志超过%1次错误，请排查错误并重启任务！").arg(kWarnAfter);
    // The queued function holds its own share of the wait state, so it may still run after the
    // writer is destroyed.
    const std::shared_ptr<TWait> wait = wait_;
    std::unique_lock lock(wait->lock);
    wait->boxClosed = false;
    // Without a program to show it in (its end), nobody is told and nothing waits.
    QCoreApplication* app = QCoreApplication::instance();
    if (app && !wait->stopping) {
        // Queued to the application object, so the box opens in that object's thread and not in
        // the writer's.
        QMetaObject::invokeMethod(
            app,
            [wait, text] {
                // Shown without holding the lock, so the destructor can set stopping while the box
                // is open.
                ShowMessageBox(text);
                {
                    std::lock_guard done(wait->lock);
                    wait->boxClosed = true;
                }
                wait->wake.notify_all();
            },
            Qt::QueuedConnection);
        // One box at a time: the lines behind this one wait in the queue meanwhile.
        wait->wake.wait(lock, [&wait] { return wait->boxClosed || wait->stopping; });
    }
    // A pause of one second before the next try, cut short as soon as stopping is set.
    wait->wake.wait_for(lock, std::chrono::milliseconds(1000), [&wait] { return wait->stopping; });
    // Unlocked before Reopen, so that file work does not keep the destructor waiting for the lock.
    lock.unlock();
    Reopen();
}

// ----- view ----------------------------------------------------------------------------

TBaseQueryInitInfo TfrmQueryClientDataBase::ForRoot()
{
    TBaseQueryInitInfo info;
    info.AutoQuery = true;
    return info;
}

// With no info the field defaults stand: 40 px picture, header hidden, loading allowed on create.
// The clock must be set before lastRefresh_ is read from it.
TfrmQueryClientDataBase::TfrmQueryClientDataBase(QWidget* root, const TBaseQueryInitInfo* info) : TKwForm(root)
{
    NowMs = SteadyNowMs;
    lastRefresh_ = NowMs();
    setupUi();
    pnlHeader->hide();
    if (info) {
        if (info->LoadingKind == 1) {
            picture_ = QStringLiteral("loading60.gif");
            pictureSize_ = 60;
        } else if (info->LoadingKind == 2) {
            picture_ = QStringLiteral("loading40.gif");
            pictureSize_ = 40;
        }
        loadOnCreate_ = info->AutoQuery;
        pnlHeader->setVisible(info->ShowHeader);
    }
    const QString file = LoadingPictureFile(pictureSize_);
    // Without the picture file movie_ stays null, and each use of it tests for that.
    if (QFile::exists(file)) {
        movie_ = new QMovie(file, QByteArray(), imgLoading);
        movie_->setScaledSize(QSize(pictureSize_, pictureSize_));
        imgLoading->setMovie(movie_);
    }
    // Sized even when there is no movie, since CenterLoadingImage computes from the label's size.
    imgLoading->resize(pictureSize_, pictureSize_);
    twcLoading->hide();
}

TfrmQueryClientDataBase::~TfrmQueryClientDataBase()
{
    // A virtual call in a destructor reaches this class's FormDestroy, not an override; a
    // descendant with its own cleanup must have run it earlier.
    if (!destroyed_)
        FormDestroy();
}

void TfrmQueryClientDataBase::setupUi()
{
    SetCaption(QStringLiteral("数据展示基类Trunk"));
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    pnlHeader = new QWidget(Client());
    pnlHeader->setObjectName(QStringLiteral("pnlHeader"));
    pnlHeader->setFixedHeight(30);
    outer->addWidget(pnlHeader);
    pnlMain = new QWidget(Client());
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    outer->addWidget(pnlMain, 1);
    auto* main = new QVBoxLayout(pnlMain);
    main->setContentsMargins(0, 0, 0, 0);
    grdMain = new QTableView(pnlMain);
    grdMain->setObjectName(QStringLiteral("grdMain"));
    grdMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdMain->setSelectionMode(QAbstractItemView::SingleSelection);
    grdMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdMain->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    grdMain->verticalHeader()->hide();
    grdMain->horizontalHeader()->setSectionsMovable(true);
    grdMain->setSortingEnabled(false);
    main->addWidget(grdMain);
    // A child of pnlMain but not in its layout, so it can lie over the grid; CenterLoadingImage
    // has to set its geometry.
    twcLoading = new QWidget(pnlMain);
    twcLoading->setObjectName(QStringLiteral("twcLoading"));
    twcLoading->setAttribute(Qt::WA_TranslucentBackground);
    imgLoading = new QLabel(twcLoading);
    imgLoading->setObjectName(QStringLiteral("imgLoading"));
    // One pixel in size, there to take the keyboard focus while the grid is disabled.
    pnlFocus = new QWidget(pnlMain);
    pnlFocus->setObjectName(QStringLiteral("pnlFocus"));
    pnlFocus->setFocusPolicy(Qt::StrongFocus);
    pnlFocus->setGeometry(0, 0, 1, 1);
    pnlFooter = new QWidget(Client());
    pnlFooter->setObjectName(QStringLiteral("pnlFooter"));
    pnlFooter->setFixedHeight(28);
    outer->addWidget(pnlFooter);
    pnlPager = new QWidget(pnlFooter);
    pnlPager->setObjectName(QStringLiteral("pnlPager"));
    pnlPager->setGeometry(0, 2, 600, 24);
    cdsMain = new TKwDataSet(this);
    cdsMain->setObjectName(QStringLiteral("cdsMain"));
}

// Finds the dataset's model or makes it on first request, so switching between datasets keeps each
// one's model and its pictures.
TDataGridModel* TfrmQueryClientDataBase::ModelOf(TKwDataSet* dataSet)
{
    for (const TModelOf& m : models_)
        if (m.dataSet == dataSet)
            return m.model;
    auto* model = new TDataGridModel(dataSet, this);
    // The views show the stored values, but where their texts and pictures say otherwise.
    model->SetShowByKind(false);
    model->BlankNoughtPrices = false;
    models_.push_back({dataSet, model});
    // The grid follows the dataset's cursor and the other way round.
    connect(dataSet, &TKwDataSet::CurrentChanged, this, [this, model](int row) {
        if (SyncSuspended || grdMain->model() != model || row < 0 || row >= model->rowCount())
            return;
        if (grdMain->currentIndex().row() != row)
            grdMain->setCurrentIndex(model->index(row, CurrentColumn()));
    });
    return model;
}

void TfrmQueryClientDataBase::ShowDataSet(TKwDataSet* dataSet)
{
    TDataGridModel* model = ModelOf(dataSet);
    if (grdMain->model() == model)
        return;
    // setModel gives the grid a new selection model, so the connection below has to be made after
    // it and again on each switch.
    grdMain->setModel(model);
    connect(grdMain->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, model](const QModelIndex& current) {
                TKwDataSet* ds = model->DataSet();
                // Grid rows count from 0 and RecNo from 1, so row 4 belongs to record 5. A dataset
                // already there, or frozen by BeginUpdate, is left alone.
                if (ds && ds->Active() && current.isValid() && ds->RecNo() != current.row() + 1 && !ds->IsUpdating())
                    ds->SetRecNo(current.row() + 1);
            });
    // The table's placing first, so that a reload that keeps the header comes after it: the
    // columns keep what the user and the view made of them as long as the fields are the same.
    ApplyColumns();
    KeepHeaderAcrossResets(grdMain, model, [this] { ApplyColumns(); });
}

int TfrmQueryClientDataBase::CurrentColumn() const
{
    const QHeaderView* header = grdMain->horizontalHeader();
    const int current = grdMain->currentIndex().column();
    if (current >= 0 && !header->isSectionHidden(current))
        return current;
    // The leftmost shown column, so that moving the row never scrolls the grid sideways.
    for (int visual = 0; visual < header->count(); ++visual)
        if (const int logical = header->logicalIndex(visual); !header->isSectionHidden(logical))
            return logical;
    return 0;
}

TKwDataSet* TfrmQueryClientDataBase::GridDataSet() const
{
    auto* model = qobject_cast<TKwDataSetModel*>(grdMain->model());
    return model ? model->DataSet() : nullptr;
}

// The field's index in the dataset serves as the column number; names are compared without regard
// to case.
int TfrmQueryClientDataBase::ColumnOf(const QString& fieldName) const
{
    TKwDataSet* ds = GridDataSet();
    if (!ds || !ds->Active())
        return -1;
    for (int i = 0; i < ds->FieldCount(); ++i)
        if (ds->Fields(i).FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

namespace {

// A table's pictures by upper-case field.
QHash<QString, QString> PicturesOf(const std::vector<TDataGridColumn>& Columns)
{
    QHash<QString, QString> out;
    // Columns without a picture are left out, so two tables that differ only in order or in such
    // columns compare as equal in SetColumns.
    for (const TDataGridColumn& c : Columns)
        if (c.format && *c.format)
            out.insert(QString::fromUtf8(c.field).toUpper(), QString::fromUtf8(c.format));
    return out;
}

}  // namespace

// Only stores the table; the grid changes at the next ApplyColumns. The count rises for the first
// table even if it has no pictures, and later only when the pictures differ. The comparison needs
// the old table, so it comes before the move.
void TfrmQueryClientDataBase::SetColumns(std::vector<TDataGridColumn> columns)
{
    // A table in another order (a mode's) keeps the models as they are.
    if (columnsMade_ == 0 || PicturesOf(columns) != PicturesOf(columns_))
        ++columnsMade_;
    columns_ = std::move(columns);
}

// Does nothing until the grid has a model with a dataset and a table has been set, so SetColumns
// and ShowDataSet may come in either order, with a call here after the later one.
void TfrmQueryClientDataBase::ApplyColumns()
{
    auto* model = dynamic_cast<TDataGridModel*>(grdMain->model());
    if (!model || !model->DataSet() || columns_.empty())
        return;
    // The pictures only for a new table: they reset the model (not inside a reset's handling).
    for (TModelOf& m : models_)
        if (m.model == model && m.columns != columnsMade_) {
            // Marked before SetColumns, because that resets the model and the reset handler may
            // call ApplyColumns again; the second call then finds the table already given. A new
            // entry starts at -1 and so gets the table the first time.
            m.columns = columnsMade_;
            model->SetColumns(columns_);
        }
    // The chooser offers every field, and prints as the user sets it there.
    ArrangeColumns(grdMain, columns_, TOtherFields::Offered);
}

void TfrmQueryClientDataBase::SetClock(std::function<qint64()> Clock)
{
    NowMs = std::move(Clock);
    // Without this the old clock's time would be measured against the new clock.
    lastRefresh_ = NowMs();
}

// The interval must be exceeded, not just reached: with 1000 and a last time of 5000, 6000 gives
// false and 6001 gives true. A false leaves the kept time alone, so frequent asking does not
// postpone the next true.
bool TfrmQueryClientDataBase::IsRefreshDue()
{
    const qint64 now = NowMs();
    if (now - lastRefresh_ > RefreshInterval) {
        lastRefresh_ = now;
        return true;
    }
    return false;
}

// After a true the caller must reach EndLoading or AbandonLoading, or the lock stays taken until
// FormDestroy.
bool TfrmQueryClientDataBase::CanStartLoading()
{
    if (!(loadOnCreate_ || showCount_ != 0))
        return false;
    // Kept before IsRefreshDue can move the time, so that AbandonLoading can put it back.
    refreshBefore_ = lastRefresh_;
    // Before the first finished load the throttle is not even asked, and lastRefresh_ stays as it
    // was.
    if (!(loadCount_ == 0 || IsRefreshDue()))
        return false;
    if (loading_)
        return false;
    // Blocks the calling thread for up to 3000 ms if an operator action holds the lock through
    // TryLockView.
    if (!lock_.tryAcquire(1, kLockWaitMs))
        return false;
    // Marks the lock as taken by a load; EndLoading and FormDestroy release it only when this is
    // set.
    lockHeld_ = true;
    return true;
}

// Leaves lockHeld_ unset, so EndLoading will not release this lock: a true must be paired with
// UnlockView.
bool TfrmQueryClientDataBase::TryLockView(int TimeoutMs)
{
    return lock_.tryAcquire(1, TimeoutMs);
}

void TfrmQueryClientDataBase::UnlockView()
{
    // Only after a successful TryLockView: an extra release would add a second permit and let two
    // loads run together.
    lock_.release();
}

// Pairs the dataset's BeginUpdate and EndUpdate with the grid's enabled state; EndUpdate is
// skipped when no update is open.
void TfrmQueryClientDataBase::EnableGrid(bool on)
{
    if (TKwDataSet* ds = GridDataSet(); ds && !on)
        ds->BeginUpdate();
    else if (ds && on && ds->IsUpdating())
        ds->EndUpdate();
    grdMain->setEnabled(on);
}

void TfrmQueryClientDataBase::RememberPosition()
{
    TKwDataSet* ds = GridDataSet();
    if (!ds || !ds->Active())
        return;
    const int top = grdMain->rowAt(0);
    // How far the current row lies below the top one: record 15 with top row 10 gives 14 - 10 = 4.
    // A current row above the visible part gives 0.
    rememberedOffset_ = top >= 0 ? qMax(0, ds->RecNo() - 1 - top) : 0;
    TKwField* key = ds->FindField(KeyFieldName);
    // An empty dataset or a missing key field clears the key, and ReturnToKey then goes to the
    // first row.
    rememberedKey_ = key && !ds->IsEmpty() ? key->AsString() : QString();
}

void TfrmQueryClientDataBase::GoFirst()
{
    if (TKwDataSet* ds = GridDataSet(); ds && ds->Active() && !ds->IsEmpty()) {
        ds->First();
        grdMain->scrollToTop();
    }
}

// Seeks the remembered key in the reloaded rows; a row that is gone, or an error while locating,
// leads to the first row instead.
void TfrmQueryClientDataBase::ReturnToKey(bool logFailure)
{
    TKwDataSet* ds = GridDataSet();
    if (!ds || !ds->Active())
        return;
    try {
        if (!rememberedKey_.isEmpty() && ds->FindField(KeyFieldName) && ds->Locate(KeyFieldName, rememberedKey_)) {
            const int row = ds->RecNo() - 1;
            // The grid scrolls by whole rows, so the bar's value is a row number: row 20 with
            // offset 4 puts row 16 on top, as far as the range allows.
            grdMain->verticalScrollBar()->setValue(qMax(0, row - rememberedOffset_));
            if (auto* model = grdMain->model(); model && row < model->rowCount())
                grdMain->setCurrentIndex(model->index(row, CurrentColumn()));
        } else {
            GoFirst();
        }
    } catch (const KwError& e) {
        GoFirst();
        if (logFailure)
            WriteViewLog(QStringLiteral("数据标签定位出错: ") + e.message());
    }
}

// Expects CanStartLoading to have returned true, since the lock is taken there and not here.
void TfrmQueryClientDataBase::BeginLoading(const QString&)
{
    loading_ = true;
    imgLoading->show();
    twcLoading->show();
    CenterLoadingImage();
    twcLoading->raise();
    if (movie_)
        movie_->start();
    // Before the first finished load there is no position worth keeping. It is read while the
    // dataset is not yet frozen.
    if (loadCount_ > 0)
        RememberPosition();
    EnableGrid(false);
    // A disabled grid cannot hold the keyboard focus; pnlFocus keeps it in the pane until
    // EndLoading gives it back.
    if (HoldsFocus())
        FocusInActiveForm(pnlFocus);
}

bool TfrmQueryClientDataBase::HoldsFocus() const
{
    // A pane loading in the background must not take the focus from the control the user is in.
    const QWidget* focus = QApplication::focusWidget();
    return !focus || focus == this || isAncestorOf(focus);
}

void TfrmQueryClientDataBase::EndLoading(const QString&)
{
    imgLoading->hide();
    twcLoading->hide();
    if (movie_)
        movie_->stop();
    EnableGrid(true);
    if (TKwDataSet* ds = GridDataSet(); ds && ds->Active()) {
        // Tested before the count is raised below, so 0 here means that the first load is just
        // ending.
        if (loadCount_ == 0)
            GoFirst();
        else
            ReturnToKey(true);
    }
    // Nor does a view of a window in the background: taking the focus would bring that window
    // forward, show it anew, and so start its load again.
    if (HoldsFocus())
        FocusInActiveForm(grdMain);
    loadCount_ = NextCount(loadCount_);
    if (lockHeld_) {
        lockHeld_ = false;
        lock_.release();
    }
    // Cleared last: a load asked for by a cursor or focus change in the steps above is turned away
    // by CanStartLoading.
    loading_ = false;
}

// Does the whole of EndLoading, then takes back what it counted. A refused first load leaves the
// count at 0, so the next attempt skips the throttle; later ones get the time from before the
// attempt, so 5000 moved to 7000 becomes 5000 again.
void TfrmQueryClientDataBase::AbandonLoading()
{
    const int count = loadCount_;
    EndLoading();
    loadCount_ = count;
    lastRefresh_ = refreshBefore_;
}

// Freezes the grid without picture, lock or count, for a change of rows outside the load cycle;
// RestoreCurrentKey must follow to thaw it.
void TfrmQueryClientDataBase::SaveCurrentKey()
{
    EnableGrid(false);
    if (loadCount_ > 0)
        RememberPosition();
}

void TfrmQueryClientDataBase::RestoreCurrentKey()
{
    EnableGrid(true);
    if (loadCount_ > 0 && GridDataSet() && GridDataSet()->Active()) {
        // Tests 1 where EndLoading tests 0, as EndLoading raises the count only after placing the
        // cursor; from 2 on the remembered key is sought.
        if (loadCount_ == 1)
            GoFirst();
        else
            ReturnToKey(false);
    }
}

void TfrmQueryClientDataBase::CenterLoadingImage()
{
    // Covers the whole main pane, then centres the label in it: 400 by 300 with a 40 px picture
    // puts it at 180, 130.
    twcLoading->setGeometry(pnlMain->rect());
    imgLoading->move((twcLoading->width() - imgLoading->width()) / 2, (twcLoading->height() - imgLoading->height()) / 2);
}

void TfrmQueryClientDataBase::WriteViewLog(const QString& text)
{
    if (LoggingOn)
        WriteGDebugLog(0, text);
}

void TfrmQueryClientDataBase::FormShow()
{
    CenterLoadingImage();
    if (!layoutKey_.isEmpty())
        RestoreGridLayout(grdMain, kLayoutFile, layoutKey_);
    // The count is raised only after InitView. With loadOnCreate_ false, a CanStartLoading from
    // InitView therefore sees 0 on the first show and refuses, and can pass from the second show
    // on.
    InitView();
    showCount_ = NextCount(showCount_);
}

void TfrmQueryClientDataBase::FormDestroy()
{
    if (destroyed_)
        return;
    // Set before the cleanup, so a repeated call or the destructor does not run it again.
    destroyed_ = true;
    if (movie_)
        movie_->stop();
    imgLoading->clear();
    // Saved while the dataset is still open: closing it resets the model, and the header would
    // lose the columns to be saved.
    if (!layoutKey_.isEmpty() && grdMain->model())
        SaveGridLayout(grdMain, kLayoutFile, layoutKey_);
    if (cdsMain->Active())
        cdsMain->Close();
    if (lockHeld_) {
        lockHeld_ = false;
        lock_.release();
    }
}

void TfrmQueryClientDataBase::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    // Spontaneous events come from the window system, such as a restore from minimised; they must
    // not run InitView again.
    if (!event->spontaneous())
        FormShow();
}

void TfrmQueryClientDataBase::resizeEvent(QResizeEvent* event)
{
    TKwForm::resizeEvent(event);
    CenterLoadingImage();
}

}  // namespace orders
