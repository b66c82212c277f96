/*
 * Runs the shared life of a statistics page: building the widgets and datasets, deciding whether a
 * load may start, and putting the view back after it. A derived page overrides RefreshData and
 * goes through CanStartLoad, BeginLoading, RunQuery, EndLoading and ReportLoadError in that order.
 * Between BeginLoading and EndLoading the page is Busy, the tree is inside an update and the grid
 * is disabled, so each begin needs its end. LoadCount separates the first load, which collapses
 * the tree, from later ones, which restore keys saved beforehand. FormShow drives the loads that
 * come from showing the page.
 */
#include "orders/posttrade/charges/basedataqueryasynch.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/selectfields.h"
#include "framework/ui/forms/baseform.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridexport.h"
#include "framework/ui/forms/gridprint.h"
#include "framework/ui/forms/syspublic.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QThread>
#include <QTime>
#include <QVBoxLayout>

namespace orders {

// setupUi comes first because the lines after it touch widgets it creates. Stamping LastReloadTime
// here starts the reload interval at construction. KeyFieldName begins as the tree column; a
// derived page may name another field that identifies a row across loads.
TfmBaseDataQueryAsynch::TfmBaseDataQueryAsynch(QWidget* parent) : TKwForm(parent)
{
    setupUi();
    // FormCreate
    Clock = SteadyClockMs;
    LastReloadTime = Clock();
    KeyFieldName = QString::fromLatin1(TjwTreeDataSet::kTreeFieldName);
    btnShowLogMsg->hide();
}

TfmBaseDataQueryAsynch::~TfmBaseDataQueryAsynch()
{
    // An exception leaving a destructor would end the program, so a layout that cannot be saved is
    // only logged.
    try {
        SaveGridLayout(dbgrdhMain, QStringLiteral("querydesk"), ViewName);
    } catch (const std::exception& e) {
        AddLogLine(QStringLiteral("Exception: ") + QString::fromUtf8(e.what()));
    }
    // The tree reads from kwqryMain, so it is closed before its source.
    kwtrqryMain->Close();
    kwqryMain->Close();
    // Override cursors stack in Qt. A page destroyed in mid-load has to take back the one
    // BeginLoading pushed, or the whole application keeps the wait cursor.
    if (Busy)
        QApplication::restoreOverrideCursor();
}

void TfmBaseDataQueryAsynch::setupUi()
{
    setObjectName(QStringLiteral("fmBaseDataQueryAsynch"));
    SetCaption(QStringLiteral("数据异步加载父窗体"));
    auto* root = new QVBoxLayout(Client());
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    pnlHeader = new QWidget(Client());
    pnlHeader->setObjectName(QStringLiteral("pnlHeader"));
    auto* header = new QHBoxLayout(pnlHeader);
    header->setContentsMargins(2, 2, 2, 2);
    header->addStretch(1);
    pnlBaseBut = new QWidget(pnlHeader);
    pnlBaseBut->setObjectName(QStringLiteral("pnlBaseBut"));
    auto* bar = new QHBoxLayout(pnlBaseBut);
    bar->setContentsMargins(0, 0, 0, 0);
    // Takes the member pointer by reference, so each call both creates a button and stores it in
    // its field. Buttons appear in the order of the calls.
    const auto button = [this, bar](TKwButton*& b, const char* name, const char* text) {
        b = new TKwButton(QString::fromUtf8(text), pnlBaseBut);
        b->setObjectName(QString::fromLatin1(name));
        bar->addWidget(b);
    };
    button(kwbtnRefresh, "kwbtnRefresh", "刷新");
    button(kwbtnQuery, "kwbtnQuery", "查询");
    button(kwbtnSelectFiled, "kwbtnSelectFiled", "字段选择");
    button(kwbtnPrint, "kwbtnPrint", " 打印");
    button(kwbtnExport, "kwbtnExport", " 导出");
    btnShowLogMsg = new QPushButton(QStringLiteral("LogMsg"), pnlBaseBut);
    btnShowLogMsg->setObjectName(QStringLiteral("btnShowLogMsg"));
    bar->addWidget(btnShowLogMsg);
    header->addWidget(pnlBaseBut);
    root->addWidget(pnlHeader);

    pnlMain = new QWidget(Client());
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    auto* main = new QVBoxLayout(pnlMain);
    main->setContentsMargins(0, 0, 0, 0);
    dbgrdhMain = new TKwTreeGrid(pnlMain);
    dbgrdhMain->setObjectName(QStringLiteral("dbgrdhMain"));
    dbgrdhMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgrdhMain->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dbgrdhMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    main->addWidget(dbgrdhMain, 1);
    pnlTmp = new QWidget(pnlMain);
    pnlTmp->setObjectName(QStringLiteral("pnlTmp"));
    // A panel of no height that can still take focus: BeginLoading parks the focus here while the
    // grid is disabled.
    pnlTmp->setFocusPolicy(Qt::StrongFocus);
    pnlTmp->setFixedHeight(0);
    main->addWidget(pnlTmp);
    root->addWidget(pnlMain, 1);

    kwqryMain = new TKWQuery(this);
    kwqryMain->setObjectName(QStringLiteral("kwqryMain"));
    kwtrqryMain = new TKWTreeQry(this);
    kwtrqryMain->setObjectName(QStringLiteral("kwtrqryMain"));
    // The tree column has to be field 0: AddColumn appends behind it, and FooterText treats column
    // 0 as the one without a total. A field's index in the tree is therefore one higher than in
    // kwqryMain.
    kwtrqryMain->AddField(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName), kwfield::ftString, 250);
    kwtrqryMain->Fields(0).DisplayLabel = QStringLiteral("序号");
    kwtrqryMain->SetQueryData(kwqryMain);
    kwtrqryMain->SetShowSubDataCount(false);
    kwtrqryMain->SetOnlySortDataLayer(true);
    kwtrqryMain->SetNodeCalcType(TNodeCalcType::CTAll);
    // The link is a member, so it is destroyed before the grid and the datasets, which are
    // children of the form and go with its base class.
    treeLink_ = std::make_unique<TKwGridTreeEx>(kwtrqryMain);
    treeLink_->OnlyClickIconToExpan = false;
    treeLink_->SetDbgridEh(dbgrdhMain);
    treeLink_->OnFooterCell = [this](int column, Qt::Alignment& align) {
        align = Qt::AlignRight | Qt::AlignVCenter;
        return FooterText(column);
    };
    dsMain = treeLink_->Model();
    TDBGridEhFeatures::Of(dbgrdhMain)->FooterRowCount = 1;

    prntdbgrdhMain = new TGridPrinter(this);
    prntdbgrdhMain->setObjectName(QStringLiteral("prntdbgrdhMain"));
    prntdbgrdhMain->DBGridEh = dbgrdhMain;
    prntdbgrdhMain->Landscape = true;
    prntdbgrdhMain->MarginsCm = 0.2;
    prntdbgrdhMain->PageFooterCenterText = QStringLiteral("第&[Page]页/共&[Pages]页");
    prntdbgrdhMain->PageFooterRightText = QStringLiteral("打印时间:&[LongDate] &[Time]");

    connect(kwbtnSelectFiled, &QPushButton::clicked, this, &TfmBaseDataQueryAsynch::SelectFields);
    connect(kwbtnPrint, &QPushButton::clicked, this, &TfmBaseDataQueryAsynch::PrintGrid);
    connect(kwbtnExport, &QPushButton::clicked, this, &TfmBaseDataQueryAsynch::ExportGrid);
    connect(btnShowLogMsg, &QPushButton::clicked, this, &TfmBaseDataQueryAsynch::CopyLogToClipboard);
}

// Adds the field to both datasets in the same order, since the tree takes its values from the
// query. Strings get a size of 32, other types 0. The result is the tree's field, so a caller can
// go on to set, say, its OnGetText. Summed names are kept in lower case because FooterText looks
// them up that way.
TjwTreeField& TfmBaseDataQueryAsynch::AddColumn(const QString& FieldName, uint8_t DataType, const QString& Title,
                                                const QString& Format, bool Sum)
{
    const int size = DataType == kwfield::ftString ? 32 : 0;
    kwqryMain->AddField(FieldName, DataType, size);
    kwtrqryMain->AddField(FieldName, DataType, size);
    TjwTreeField& f = kwtrqryMain->Fields(kwtrqryMain->FieldCount() - 1);
    f.DisplayLabel = Title;
    f.DisplayFormat = Format;
    if (Sum)
        SumFields << FieldName.toLower();
    return f;
}

QString TfmBaseDataQueryAsynch::FooterText(int Column)
{
    // The bounds are tested before Fields(Column) is called, and an empty tree gives a blank cell
    // rather than a formatted zero.
    if (Column <= 0 || Column >= kwtrqryMain->FieldCount() || kwtrqryMain->IsEmpty() || kwtrqryMain->CloseFooterDraw)
        return QString();
    TjwTreeField& f = kwtrqryMain->Fields(Column);
    if (!SumFields.contains(f.FieldName.toLower()))
        return QString();
    return FormatFloatMask(kwtrqryMain->GetNodeFieldText(&f).toDouble(), FooterFormat);
}

// Keeps the three places that know about visibility in step: the header section, the column
// chooser and the printer. The field's index in the tree serves as the header's section number. An
// unknown field name is ignored.
void TfmBaseDataQueryAsynch::SetColumnShown(const QString& FieldName, bool Shown)
{
    TjwTreeField* f = kwtrqryMain->FindField(FieldName);
    if (!f)
        return;
    dbgrdhMain->header()->setSectionHidden(f->Index, !Shown);
    TDBGridEhFeatures* features = TDBGridEhFeatures::Of(dbgrdhMain);
    features->SetSelectVisible(FieldName, Shown);
    features->SetPrintVisible(FieldName, Shown);
}

void TfmBaseDataQueryAsynch::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    // A window restored from the task bar is no new show of the page.
    if (!event->spontaneous() && !HostDrivesShow)
        FormShow();
}

// RefreshData runs before ShowCount is raised, so on the first show CanStartLoad still sees 0 and
// refuses. Every later show may load, subject to the reload interval and Busy.
void TfmBaseDataQueryAsynch::FormShow()
{
    RefreshData();
    if (kwtrqryMain->Active())
        kwtrqryMain->FullCollapse(true);
    // Once: a later show would throw away the widths the user set since.
    if (!layoutRestored_) {
        // Set before the attempt, so a layout that fails to restore is not tried again on the next
        // show.
        layoutRestored_ = true;
        try {
            RestoreGridLayout(dbgrdhMain, QStringLiteral("querydesk"), ViewName);
        } catch (const std::exception& e) {
            AddLogLine(QStringLiteral("Exception: ") + QString::fromUtf8(e.what()));
        }
        // Names and figures read whole from now on, over a stored width too; only once the page
        // has set up its columns, or a column it hides would be measured as shown.
        KeepColumnsFitted(dbgrdhMain);
    }
    // Wraps from 99999999 to 1 and not to 0, because 0 means the page has not been shown yet.
    ShowCount = ShowCount % 99999999 + 1;
}

// A question with a side effect: a yes also stamps the time, so ask once per attempt. The
// comparison is strict: with an interval of 1000 and a last reload at 5000, 6000 is refused and
// 6001 accepted. A refusal leaves the stamp alone, so repeated clicks do not push the next reload
// further away.
bool TfmBaseDataQueryAsynch::ReloadAllowed()
{
    const qint64 now = Clock();
    if (now - LastReloadTime > ReloadInterval) {
        LastReloadTime = now;
        return true;
    }
    return false;
}

bool TfmBaseDataQueryAsynch::CanStartLoad()
{
    // While LoadCount is 0 the interval is not consulted, so the first load neither waits for it
    // nor stamps LastReloadTime.
    return ShowCount > 0 && (LoadCount == 0 || ReloadAllowed()) && !Busy;
}

// Wraps from 99999999 to 1. A return to 0 would make EndLoading treat the next load as the first
// and drop the saved view.
void TfmBaseDataQueryAsynch::CountLoad()
{
    LoadCount = LoadCount % 99999999 + 1;
}

// Opens a load. Everything that describes the present view is read here, before the tree is closed
// and rebuilt; the first load has no view to keep.
void TfmBaseDataQueryAsynch::BeginLoading(const QString&)
{
    Busy = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    kwtrqryMain->BeginUpdate();
    dbgrdhMain->setEnabled(false);
    pnlTmp->setFocus();
    if (LoadCount > 0) {
        if (kwqryMain->Active() && kwtrqryMain->Active()) {
            const int row = kwtrqryMain->RecNo() - 1;
            const QModelIndex top = dbgrdhMain->indexAt(QPoint(0, 0));
            // The distance of the current row from the top visible row: row 12 with row 5 on top
            // gives 7. With no current record it is -1, and a current row scrolled off above the
            // top also gives a negative number. EndLoading scrolls only for zero or more.
            placeOffset_ = row < 0 ? -1 : row - (top.isValid() ? top.row() : 0);
        }
        TjwTreeField* key = kwtrqryMain->FindField(KeyFieldName);
        CurrentKey = key && kwtrqryMain->Active() && !kwtrqryMain->IsEmpty() ? key->AsString() : QString();
        SaveViewState();
    }
}

void TfmBaseDataQueryAsynch::EndLoading(int)
{
    // The closing steps, run on success and before an exception is passed on, so the cursor, the
    // tree's update and Busy are released either way. CountLoad belongs here because the code
    // below still needs the old LoadCount to recognise a first load.
    const auto finish = [this] {
        QApplication::restoreOverrideCursor();
        kwtrqryMain->EndUpdate();
        dbgrdhMain->setEnabled(true);
        dbgrdhMain->setFocus();
        CountLoad();
        if (LogEnabled)
            CopyLogToClipboard();
        Busy = false;
    };
    try {
        kwtrqryMain->Close();
        // A failed fetch leaves the query closed: the tree stays empty rather than fetch again.
        if (kwqryMain->Active())
            kwtrqryMain->Open();
        if (kwtrqryMain->Active()) {
            if (LoadCount == 0) {
                kwtrqryMain->FullCollapse(true);
            } else {
                RestoreViewState();
                // Losing the place is a small matter next to the loaded data, so a failure here
                // goes to the first record instead of failing the load.
                try {
                    if (kwtrqryMain->Locate(KeyFieldName, CurrentKey) && placeOffset_ >= 0) {
                        const int row = kwtrqryMain->RecNo() - 1;
                        // Puts the row back at its old height in the window: found at row 20 with
                        // an offset of 7, row 13 goes to the top. Near the start the result is
                        // held at 0.
                        const int top = qMax(0, row - placeOffset_);
                        if (top < dsMain->rowCount())
                            dbgrdhMain->scrollTo(dsMain->index(top, 0), QAbstractItemView::PositionAtTop);
                    }
                } catch (const std::exception&) {
                    kwtrqryMain->First();
                    AddLogLine(QStringLiteral("数据标签定位出错"));
                }
            }
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

// Remembers the view as key texts, because row numbers mean nothing after a reload. The counter is
// raised before the early returns, and the lists are cleared, so a matching restore finds empty
// lists rather than those of an earlier load.
void TfmBaseDataQueryAsynch::SaveViewState()
{
    ++PendingRestores;
    SelectedKeys.clear();
    ExpandedKeys.clear();
    if (!kwtrqryMain->Active() || kwtrqryMain->IsEmpty())
        return;
    TjwTreeField* key = kwtrqryMain->FindField(KeyFieldName);
    if (!key)
        return;
    if (QItemSelectionModel* sel = dbgrdhMain->selectionModel())
        for (const QModelIndex& i : sel->selectedRows())
            SelectedKeys << kwtrqryMain->TextAt(i.row(), key->Index);
    TDBTreeNode* root = kwtrqryMain->GetRootNode();
    // The walk goes over visible rows, so a node expanded beneath a collapsed parent is not
    // recorded.
    for (int row = 0; row < kwtrqryMain->RecordCount(); ++row) {
        TjwTreeNode* node = root->GetVisibleNode(row);
        if (node && node->DescendantCount > 0 && node->GetExpanded())
            ExpandedKeys << kwtrqryMain->TextAt(row, key->Index);
    }
}

// Consumes one save. It collapses everything, opens the remembered nodes, then selects the
// remembered rows; a key that is gone from the new data is passed over.
void TfmBaseDataQueryAsynch::RestoreViewState()
{
    if (PendingRestores <= 0)
        return;
    --PendingRestores;
    if (!kwtrqryMain->Active() || kwtrqryMain->IsEmpty())
        return;
    try {
        TjwTreeField* key = kwtrqryMain->FindField(KeyFieldName);
        if (!key)
            return;
        kwtrqryMain->FullCollapse(true);
        // RecordCount is read again on each pass on purpose: expanding a row puts its children
        // right below it, and the same walk then reaches and expands those. Record numbers start
        // at 1, hence row + 1.
        for (int row = 0; !ExpandedKeys.isEmpty() && row < kwtrqryMain->RecordCount(); ++row)
            if (ExpandedKeys.contains(kwtrqryMain->PeekTextAt(row, key->Index))) {
                kwtrqryMain->SetRecNo(row + 1);
                kwtrqryMain->ExpandLevel(false);
            }
        // Copied because the lambda may run after this method has returned, when the members could
        // already hold another save.
        const QStringList keys = SelectedKeys;
        const int field = key->Index;
        // The grid takes its current row when the tree's update ends, which selects that row
        // alone: the marks come after.
        const auto mark = [this, keys, field] {
            QItemSelectionModel* sel = dbgrdhMain->selectionModel();
            if (!sel || keys.isEmpty() || !kwtrqryMain->Active())
                return;
            sel->clearSelection();
            for (int row = 0; row < kwtrqryMain->RecordCount() && row < dsMain->rowCount(); ++row)
                if (keys.contains(kwtrqryMain->PeekTextAt(row, field)))
                    sel->select(dsMain->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        };
        // Within EndLoading the tree is still updating, so the marking waits for the change of
        // current row. The single-shot connection drops itself after one call; otherwise each
        // later move in the grid would bring the old selection back.
        if (kwtrqryMain->IsUpdating())
            connect(kwtrqryMain, &TjwTreeDataSet::CurrentChanged, this, mark, Qt::SingleShotConnection);
        else
            mark();
    } catch (const std::exception&) {
        // A view that cannot be put back is no reason to fail the load.
    }
}

void TfmBaseDataQueryAsynch::AddLogLine(const QString& Text)
{
    if (!LogEnabled)
        return;
    // A line reads as time, thread id and text, such as 09:30:05::::1234::QueryDataInThread.
    LogText += QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("::::") +
               QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId())) + QStringLiteral("::") + Text +
               QStringLiteral("\r\n");
}

// Swallows the exception after recording it, so the caller carries on to EndLoading and the page
// is released. Exceptions not derived from std::exception pass through.
void TfmBaseDataQueryAsynch::RunQuery(const std::function<void()>& Query)
{
    try {
        Query();
    } catch (const std::exception& e) {
        LoadError = QString::fromUtf8(e.what());
        AddLogLine(QStringLiteral("Exception: ") + LoadError);
    }
}

void TfmBaseDataQueryAsynch::ReportLoadError()
{
    if (LoadError.isEmpty())
        return;
    // A failed query is not left looking like a day without fees.
    const QString text = QStringLiteral("查询出错：") + LoadError;
    // Cleared before the box opens, so a load started while it is on screen does not meet the old
    // error; the commission page skips its query while LoadError holds text.
    LoadError.clear();
    ShowMessageBox(text, QStringLiteral("提示"));
}

void TfmBaseDataQueryAsynch::PrintGrid()
{
    QString name;
    // The operator's name is only an addition to the printout; without it the preview still opens.
    try {
        name = CachedOperatorName();
    } catch (const std::exception&) {
        name.clear();
    }
    prntdbgrdhMain->SetPrintedBy(name);
    prntdbgrdhMain->Title = QStringList{windowTitle()};
    prntdbgrdhMain->Preview(this);
}

void TfmBaseDataQueryAsynch::ExportGrid()
{
    QString file;
    TGridExportKind kind;
    if (!ChooseGridExportFile(this, file, kind))
        return;
    // A name typed without a suffix gets the one of the chosen kind; a suffix the user typed is
    // kept.
    if (QFileInfo(file).suffix().isEmpty())
        file += GridExportExtension(kind);
    try {
        ExportGridToFile(dbgrdhMain, file, kind);
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("错误"));
    }
}

void TfmBaseDataQueryAsynch::SelectFields()
{
    TSelectFieldsForm form(false, true, dbgrdhMain);
    form.SetCaption(QStringLiteral("字段选择"));
    form.exec();
}

// Replaces whatever the clipboard held. With LogEnabled set, EndLoading calls this after every
// load, not just the button.
void TfmBaseDataQueryAsynch::CopyLogToClipboard()
{
    if (QClipboard* c = QApplication::clipboard()) {
        c->clear();
        c->setText(LogText);
    }
}

}  // namespace orders
