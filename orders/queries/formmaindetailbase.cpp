#include "orders/queries/formmaindetailbase.h"

#include "client/subscribe/subscribe.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/selectfields.h"
#include "framework/ui/forms/baseform.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridexport.h"
#include "framework/ui/forms/gridprint.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/basecontrol.h"
#include "orders/queries/forminstrpublic.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSettings>
#include <QThread>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <climits>
#include <optional>

namespace orders {

TfrmMainDetailBase::TfrmMainDetailBase(QWidget* parent) : TKwForm(parent)
{
    setupUi();
    FormCreate();
}

TfrmMainDetailBase::~TfrmMainDetailBase()
{
    // The link lets go of the grid before the widgets go.
    disconnect(DBGridEh1->header(), &QHeaderView::sectionCountChanged, this, nullptr);
    treeLink_->SetDbgridEh(nullptr);
}

void TfrmMainDetailBase::setupUi()
{
    setObjectName(QStringLiteral("frmMainDetailBase"));
    auto* root = new QVBoxLayout(Client());
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    pnl1 = new QWidget(Client());
    pnl1->setObjectName(QStringLiteral("pnl1"));
    auto* bar = new QHBoxLayout(pnl1);
    bar->setContentsMargins(2, 2, 2, 2);
    const auto button = [this, bar](TKwButton*& b, const char* name, const QString& text) {
        b = new TKwButton(text, pnl1);
        b->setObjectName(QString::fromLatin1(name));
        bar->addWidget(b);
    };
    button(btnReflush, "btnReflush", QStringLiteral("刷新"));
    button(btnSelectFiled, "btnSelectFiled", QStringLiteral("字段选择"));
    button(btnPrint, "btnPrint", QStringLiteral("打印"));
    button(btnExport, "btnExport", QStringLiteral("导出"));
    button(btnQuery, "btnQuery", QStringLiteral("查询"));
    bar->addStretch();
    root->addWidget(pnl1);

    pnltop = new QWidget(Client());
    pnltop->setObjectName(QStringLiteral("pnltop"));
    auto* top = new QHBoxLayout(pnltop);
    top->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = new QToolBar(pnltop);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->addSeparator()->setObjectName(QStringLiteral("btn2"));
    ToolBar1->addSeparator()->setObjectName(QStringLiteral("btn1"));
    btnRefresh = new QToolButton(ToolBar1);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnRefresh->setText(QStringLiteral("刷新"));
    btnRefresh->setToolTip(QStringLiteral("刷新"));
    ToolBar1->addWidget(btnRefresh);
    top->addWidget(ToolBar1);
    pnltop->hide();
    root->addWidget(pnltop);

    pnlClient = new QWidget(Client());
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    auto* client = new QVBoxLayout(pnlClient);
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(0);
    DBGridEh1 = new TKwTreeGrid(pnlClient);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    client->addWidget(DBGridEh1, 1);
    pnlDbgrid = new QWidget(pnlClient);
    pnlDbgrid->setObjectName(QStringLiteral("pnlDbgrid"));
    imgDdgird = new QLabel(pnlDbgrid);
    imgDdgird->setObjectName(QStringLiteral("imgDdgird"));
    pnlDbgrid->hide();
    client->addWidget(pnlDbgrid);
    root->addWidget(pnlClient, 1);

    PrintDBGridEh1 = new TGridPrinter(this);
    PrintDBGridEh1->setObjectName(QStringLiteral("PrintDBGridEh1"));
    PrintDBGridEh1->DBGridEh = DBGridEh1;
    PrintDBGridEh1->Landscape = true;
    PrintDBGridEh1->PageFooterCenterText = QStringLiteral("第&[Page]页/共&[Pages]页");
    PrintDBGridEh1->PageFooterRightText = QStringLiteral("打印时间:&[LongDate] &[Time]");

    kwqrybase = new TKWQuery(this);
    kwqrybase->setObjectName(QStringLiteral("kwqrybase"));
    kwtrqrybase = new TKWTreeQry(this);
    kwtrqrybase->setObjectName(QStringLiteral("kwtrqrybase"));
    kwtrqrybase->AddField(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName), kwfield::ftString, 250);
    kwtrqrybasetheLayerField = &kwtrqrybase->Fields(0);
    kwtrqrybase->SetQueryData(kwqrybase);
    kwtrqrybase->SetShowSubDataCount(false);
    kwtrqrybase->SetOnlySortDataLayer(true);
    kwtrqrybase->SetNodeCalcType(TNodeCalcType::CTAll);
    treeLink_ = std::make_unique<TKwGridTreeEx>(kwtrqrybase);
    treeLink_->OnlyClickIconToExpan = false;
    treeLink_->UseDefaultDrawEnevt = false;
    treeLink_->SetDbgridEh(DBGridEh1);
    connect(DBGridEh1->header(), &QHeaderView::sectionCountChanged, this, [this] {
        for (const auto& [field, shown] : columnShown_)
            if (TjwTreeField* f = kwtrqrybase->FindField(field); f && f->Index < DBGridEh1->header()->count())
                DBGridEh1->header()->setSectionHidden(f->Index, !shown);
    });
    dsbase = treeLink_->Model();
    connect(btnRefresh, &QToolButton::clicked, this, [this] { btnRefreshClick(); });
}

void TfrmMainDetailBase::FormCreate()
{
    Clock = SteadyClockMs;
    LastLoadTime = Clock();
    KeyField = QString::fromLatin1(TjwTreeDataSet::kTreeFieldName);
}

bool TfrmMainDetailBase::event(QEvent* event)
{
    // Shown by its own Visible, not each time an ancestor page comes to the front. The notice
    // follows the show event; under a hidden parent the show comes later.
    const bool result = TKwForm::event(event);
    if (event->type() == QEvent::ShowToParent) {
        if (isVisible())
            FormShow();
        else
            showPending_ = true;
    }
    return result;
}

void TfrmMainDetailBase::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    if (showPending_) {
        showPending_ = false;
        FormShow();
    }
}

void TfrmMainDetailBase::FormShow()
{
    ShowCount = ShowCount % 99999999 + 1;
    ExpandedKeys = std::make_unique<QStringList>();
    SelectedKeys = std::make_unique<QStringList>();
    QueryData();
    if (kwtrqrybase->Active())
        kwtrqrybase->FullCollapse(true);
}

void TfrmMainDetailBase::btnRefreshClick()
{
    KeepingTreeState([this] { QueryData(); });
}

void TfrmMainDetailBase::KeepingTreeState(const std::function<void()>& Work)
{
    kwtrqrybase->BeginUpdate();
    SaveTreeState();
    try {
        Work();
    } catch (...) {
        RestoreTreeState();
        kwtrqrybase->EndUpdate();
        throw;
    }
    RestoreTreeState();
    kwtrqrybase->EndUpdate();
}

void TfrmMainDetailBase::btnselectClick()
{
    TSelectFieldsForm form(false, true, DBGridEh1);
    form.SetCaption(QStringLiteral("字段选择"));
    form.exec();
}

QString TfrmMainDetailBase::CurrentRowKey()
{
    TjwTreeField* f = kwtrqrybase->FindField(KeyField);
    return f ? f->AsString() : QString();
}

void TfrmMainDetailBase::YieldAt(int row) const
{
    if (YieldEvery12Rows && row % 12 == 0)
        QCoreApplication::processEvents();
}

void TfrmMainDetailBase::SaveGridPlace()
{
    const int row = kwtrqrybase->RecNo() - 1;
    const QModelIndex top = DBGridEh1->indexAt(QPoint(0, 0));
    savedPlace_ = row < 0 ? -1 : row - (top.isValid() ? top.row() : 0);
}

void TfrmMainDetailBase::RestoreGridPlace()
{
    const int row = kwtrqrybase->RecNo() - 1;
    if (savedPlace_ < 0 || row < 0 || !DBGridEh1->model() || row >= DBGridEh1->model()->rowCount())
        return;
    const int top = qMax(0, row - savedPlace_);
    DBGridEh1->scrollTo(DBGridEh1->model()->index(top, 0), QAbstractItemView::PositionAtTop);
}

void TfrmMainDetailBase::QryBaseDataOpPre()
{
    kwtrqrybase->BeginUpdate();
    DBGridEh1->setEnabled(false);
    if (QueryCount > 0 && kwqrybase->Active() && kwtrqrybase->Active()) {
        try {
            SaveGridPlace();
            CurrentKey = CurrentRowKey();
            SaveTreeState();
        } catch (const std::exception& e) {
            WritePaneLog(QStringLiteral("QryBaseDataOpPre出错:") + QString::fromUtf8(e.what()));
        }
    }
}

void TfrmMainDetailBase::AfterRefresh()
{
    if (QueryCount > 0 && kwqrybase->Active() && kwtrqrybase->Active()) {
        try {
            RestoreTreeState();
            if (GoFirstAfterRefresh)
                kwtrqrybase->First();
            else if (kwtrqrybase->Active()) {
                if (kwtrqrybase->Locate(KeyField, CurrentKey))
                    RestoreGridPlace();
                else
                    kwtrqrybase->First();
            }
        } catch (...) {
            try {
                kwtrqrybase->First();
            } catch (...) {
                // A closed tree has no first row to go to.
            }
        }
    }
    kwtrqrybase->EndUpdate();
    DBGridEh1->setEnabled(true);
    RestoreGridPlace();
}

void TfrmMainDetailBase::SaveTreeState()
{
    ++SaveDepth;
    if (!kwtrqrybase->Active() || kwtrqrybase->IsEmpty() || !ExpandedKeys || !SelectedKeys)
        return;
    SelectedKeys->clear();
    ExpandedKeys->clear();
    const int key = kwtrqrybase->FindField(KeyField) ? kwtrqrybase->FindField(KeyField)->Index : -1;
    if (key < 0)
        return;
    // The grid's marked rows are read by position: moving the cursor would change them.
    if (QItemSelectionModel* sel = DBGridEh1->selectionModel())
        for (const QModelIndex& i : sel->selectedRows())
            SelectedKeys->append(kwtrqrybase->TextAt(i.row(), key));
    kwtrqrybase->First();
    const bool byKey = UserRefresh || TreeStateMode == 0;
    if (!byKey && TreeStateMode != 1)
        return;
    TjwTreeField* layer = kwtrqrybase->FindField(QStringLiteral("l_layer_num"));
    TjwTreeField* stamp = kwtrqrybase->FindField(QStringLiteral("l_expand_state"));
    TDBTreeNode* root = kwtrqrybase->GetRootNode();
    for (int row = 0; row < kwtrqrybase->RecordCount(); ++row) {
        YieldAt(row);
        TjwTreeNode* node = root->GetVisibleNode(row);
        if (!node)
            continue;
        if (byKey) {
            if (node->DescendantCount > 0 && node->GetExpanded())
                ExpandedKeys->append(kwtrqrybase->TextAt(row, key));
        } else if (layer && stamp && kwtrqrybase->ValueAt(row, layer->Index).toInt() == 1 && node->GetExpanded()) {
            kwtrqrybase->SetRecNo(row + 1);
            kwtrqrybase->Edit();
            stamp->SetValue(ExpandStamp);
            kwtrqrybase->Post();
        }
    }
}

void TfrmMainDetailBase::RestoreTreeState()
{
    if (SaveDepth <= 0)
        return;
    --SaveDepth;
    if (!kwtrqrybase->Active() || kwtrqrybase->IsEmpty())
        return;
    try {
        kwtrqrybase->FullCollapse(true);
        const int key = kwtrqrybase->FindField(KeyField) ? kwtrqrybase->FindField(KeyField)->Index : -1;
        const bool byKey = UserRefresh || TreeStateMode == 0;
        TjwTreeField* layer = kwtrqrybase->FindField(QStringLiteral("l_layer_num"));
        TjwTreeField* stamp = kwtrqrybase->FindField(QStringLiteral("l_expand_state"));
        // With no key kept open there is nothing to find: the rows' keys are not read.
        const bool none = byKey && (key < 0 || !ExpandedKeys || ExpandedKeys->isEmpty());
        // Rows an expansion reveals come next in the walk, so nested rows reopen too.
        for (int row = 0; !none && row < kwtrqrybase->RecordCount(); ++row) {
            YieldAt(row);
            bool open = false;
            if (byKey)
                open = key >= 0 && ExpandedKeys && ExpandedKeys->contains(kwtrqrybase->PeekTextAt(row, key));
            else if (TreeStateMode == 1 && layer && stamp)
                open = kwtrqrybase->ValueAt(row, layer->Index).toInt() == 2 &&
                       kwtrqrybase->ValueAt(row, stamp->Index).toInt() == ExpandStamp;
            if (open) {
                kwtrqrybase->SetRecNo(row + 1);
                kwtrqrybase->ExpandLevel(false);
            }
        }
        if (!byKey && TreeStateMode == 1)
            ++ExpandStamp;
        kwtrqrybase->First();
        // The grid shows the rows once the tree's update ends and then takes its current row,
        // which selects that row alone: the marks come after.
        const QStringList keys = SelectedKeys ? *SelectedKeys : QStringList();
        const auto mark = [this, key, keys] {
            QItemSelectionModel* sel = DBGridEh1->selectionModel();
            if (!sel || key < 0)
                return;
            sel->clearSelection();
            for (int row = 0; !keys.isEmpty() && row < kwtrqrybase->RecordCount() && row < dsbase->rowCount(); ++row)
                if (keys.contains(kwtrqrybase->PeekTextAt(row, key)))
                    sel->select(dsbase->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        };
        if (kwtrqrybase->IsUpdating())
            connect(kwtrqrybase, &TjwTreeDataSet::CurrentChanged, this, mark, Qt::SingleShotConnection);
        else
            mark();
    } catch (const std::exception& e) {
        WritePaneLog(QStringLiteral("恢复布局出错:") + QString::fromUtf8(e.what()));
    }
    UserRefresh = false;
}

TjwTreeField& TfrmMainDetailBase::AddQueryColumn(const QString& FieldName, uint8_t DataType, const QString& Title,
                                                 const QString& Format, bool Sum)
{
    const int size = DataType == kwfield::ftString ? 100 : 0;
    kwqrybase->AddField(FieldName, DataType, size);
    kwtrqrybase->AddField(FieldName, DataType, size);
    TjwTreeField& f = kwtrqrybase->Fields(kwtrqrybase->FieldCount() - 1);
    f.DisplayLabel = Title;
    f.DisplayFormat = Format;
    if (Sum)
        TDBGridEhFeatures::Of(DBGridEh1)->SetColumnFooter(FieldName, {TFooterValueType::fvtSum, Format, QString()});
    return f;
}

void TfrmMainDetailBase::AddQueryColumns(std::span<const TDataGridColumn> Columns, std::initializer_list<const char*> Summed,
                                         std::initializer_list<const char*> AsStored)
{
    const auto names = [](std::initializer_list<const char*> Fields, const char* Field) {
        return std::any_of(Fields.begin(), Fields.end(), [Field](const char* f) { return qstricmp(f, Field) == 0; });
    };
    for (const TDataGridColumn& c : Columns) {
        TjwTreeField& f = AddQueryColumn(QString::fromLatin1(c.field), c.type, QString::fromUtf8(c.title ? c.title : ""),
                                         QString::fromLatin1(c.format ? c.format : ""), names(Summed, c.field));
        if (names(AsStored, c.field))
            f.ShowsAsStored = true;
    }
}

void TfrmMainDetailBase::HideQueryColumns(std::span<const TDataGridColumn> Columns)
{
    for (const TDataGridColumn& c : Columns)
        if (!c.shown)
            SetColumnShown(QString::fromLatin1(c.field), false, false);
}

TGridFooter* TfrmMainDetailBase::AddFooterStrip(const std::function<QString(int Logical)>& CellText)
{
    auto* client = static_cast<QBoxLayout*>(pnlClient->layout());
    auto* strip = new TGridFooter(DBGridEh1, pnlClient);
    strip->setObjectName(QStringLiteral("footerStrip"));
    client->insertWidget(client->indexOf(DBGridEh1) + 1, strip);
    strip->CellText = CellText;
    strip->hide();
    return strip;
}

void TfrmMainDetailBase::ShowFooterRow(bool Shown)
{
    auto* features = TDBGridEhFeatures::Of(DBGridEh1);
    features->FooterRowCount = Shown ? 1 : 0;
    if (TGridFooter* strip = pnlClient->findChild<TGridFooter*>(QStringLiteral("footerStrip")))
        strip->setVisible(Shown);
}

void TfrmMainDetailBase::RestoreQueryLayout(const QString& Section, const QString& FailurePrefix)
{
    try {
        RestoreGridLayout(DBGridEh1, QStringLiteral("querydesk"), Section);
    } catch (const std::exception& e) {
        WritePaneLog(FailurePrefix + QString::fromUtf8(e.what()));
    }
}

void TfrmMainDetailBase::SaveLayoutAndClose(const QString& Section, const QString& FailurePrefix)
{
    try {
        SaveGridLayout(DBGridEh1, QStringLiteral("querydesk"), Section);
    } catch (const std::exception& e) {
        WritePaneLog(FailurePrefix + QString::fromUtf8(e.what()));
    }
    kwtrqrybase->Close();
    kwqrybase->Close();
}

void TfrmMainDetailBase::BuildFlatTree()
{
    kwtrqrybase->SetBeginBuildTree([this](TDBTreeNode* root) {
        for (int r = 0; r < kwqrybase->RecordCount(); ++r)
            root->AddStockNode(nullptr, QString(), -1, r + 1);
    });
    kwtrqrybase->SetOnGetFieldGroupType([](const QString&, TColFieldGroupType&) {});
}

void TfrmMainDetailBase::PrintTree()
{
    if (!kwtrqrybase->Active() || kwtrqrybase->IsEmpty())
        return;
    kwtrqrybase->BeginUpdate();
    SaveTreeState();
    kwtrqrybase->FullExpand(true);
    kwtrqrybase->EndUpdate();
    try {
        PrintDBGridEh1->SetPrintedBy(CachedOperatorName());
    } catch (const std::exception&) {
        PrintDBGridEh1->SetPrintedBy(QString());
    }
    PrintDBGridEh1->Title = QStringList{windowTitle()};
    PrintDBGridEh1->PrintWithDialog(this);
    kwtrqrybase->BeginUpdate();
    RestoreTreeState();
    kwtrqrybase->EndUpdate();
}

bool TfrmMainDetailBase::ExportTreeTo(const QString& FileName, bool Expanded)
{
    if (!kwtrqrybase->Active() || kwtrqrybase->IsEmpty())
        return false;
    const int scroll = DBGridEh1->verticalScrollBar()->value();
    kwtrqrybase->BeginUpdate();
    SaveTreeState();
    if (Expanded)
        kwtrqrybase->FullExpand(true);
    else
        kwtrqrybase->FullCollapse(true);
    kwtrqrybase->EndUpdate();
    bool done = true;
    try {
        const QString kindName = QFileInfo(FileName).suffix().toLower();
        TGridExportKind kind = TGridExportKind::Xlsx;
        if (kindName == u"csv")
            kind = TGridExportKind::Csv;
        else if (kindName == u"txt")
            kind = TGridExportKind::Text;
        else if (kindName == u"html" || kindName == u"htm")
            kind = TGridExportKind::Html;
        else if (kindName == u"rtf")
            kind = TGridExportKind::Rtf;
        else if (kindName == u"dbf")
            kind = TGridExportKind::Dbf;
        ExportGridToFile(DBGridEh1, FileName, kind);
    } catch (const std::exception& e) {
        done = false;
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("错误"));
    }
    kwtrqrybase->BeginUpdate();
    RestoreTreeState();
    kwtrqrybase->EndUpdate();
    DBGridEh1->verticalScrollBar()->setValue(scroll);
    return done;
}

void TfrmMainDetailBase::ExportTreeWithDialog(bool Expanded)
{
    if (!kwtrqrybase->Active() || kwtrqrybase->IsEmpty())
        return;
    QString file;
    TGridExportKind kind;
    if (!ChooseGridExportFile(this, file, kind))
        return;
    if (QFileInfo(file).suffix().isEmpty())
        file += GridExportExtension(kind);
    ExportTreeTo(file, Expanded);
}

QString TfrmMainDetailBase::OperatorNumberText() const
{
    QString op;
    GetOperatorNo(op);
    bool ok = false;
    const qint64 n = op.trimmed().toLongLong(&ok);
    if (!ok)
        throw KwError(QStringLiteral("操作员编号[%1]无效").arg(op));
    return QString::number(n);
}

void TfrmMainDetailBase::AddStatusBoxes(QWidget* Panel, TKwCheckBox*& UnComple, TKwCheckBox*& WithDraw, TKwCheckBox*& Waste,
                                        TKwCheckBox*& Finish, const std::function<void()>& Clicked)
{
    auto* checks = new QHBoxLayout(Panel);
    checks->setContentsMargins(0, 0, 0, 0);
    const auto check = [&](TKwCheckBox*& c, const char* name, const QString& text) {
        c = new TKwCheckBox(text, Panel);
        c->setObjectName(QString::fromLatin1(name));
        checks->addWidget(c);
        connect(c, &QAbstractButton::clicked, this, Clicked);
    };
    check(UnComple, "chkUnComple", QStringLiteral("未成"));
    check(WithDraw, "chkwithdraw", QStringLiteral("已撤"));
    check(Waste, "chkWaste", QStringLiteral("废单"));
    check(Finish, "chkfinish", QStringLiteral("已成"));
}

bool TfrmMainDetailBase::RestoreLockedPicker(TBaseControl* Picker, QAbstractButton* LockButton, const QString& Section)
{
    QString op;
    GetOperatorNo(op);
    const QString file = QCoreApplication::applicationDirPath() + QStringLiteral("/UserData/") + op.trimmed() +
                         QStringLiteral("/layout/LockConfig.ini");
    if (!QFile::exists(file))
        return false;
    QSettings ini(file, QSettings::IniFormat);
    ini.beginGroup(Section);
    const QString locked = ini.value(LockButton->objectName(), QStringLiteral("0")).toString();
    if (locked == QLatin1String("1") || locked.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        Picker->SetValue(ini.value(Picker->objectName()).toString());
        ToggleControlLock(Picker, LockButton, Section);
    }
    return true;
}

void TfrmMainDetailBase::SetColumnShown(const QString& FieldName, bool Shown, bool Offered, bool Printed)
{
    TjwTreeField* f = kwtrqrybase->FindField(FieldName);
    if (!f)
        return;
    const auto known = std::find_if(columnShown_.begin(), columnShown_.end(),
                                    [&](const auto& c) { return c.first == FieldName; });
    if (known != columnShown_.end())
        known->second = Shown;
    else
        columnShown_.emplace_back(FieldName, Shown);
    DBGridEh1->header()->setSectionHidden(f->Index, !Shown);
    TDBGridEhFeatures* features = TDBGridEhFeatures::Of(DBGridEh1);
    features->SetSelectVisible(FieldName, Offered);
    features->SetPrintVisible(FieldName, Printed);
}

void TfrmMainDetailBase::WritePaneLog(const QString& text)
{
    if (!LogEnabled)
        return;
    static QElapsedTimer ticks;
    if (!ticks.isValid())
        ticks.start();
    PaneLog += QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("::") +
               QString::number(ticks.elapsed()) + QStringLiteral("::") +
               QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId())) + QStringLiteral("::") + text +
               QStringLiteral("\r\n");
}

void TfrmMainDetailBase::IncQueryCount()
{
    QueryCount = QueryCount == INT_MAX ? 1 : QueryCount + 1;
}

void TfrmMainDetailBase::MakeLayerRows(TKwField& Group, TKwField& LayerNum, TKwField& Inserted, const TLayerRowSteps& Steps)
{
    TKwDataSet* q = kwqrybase;
    const auto insertedLayer = [&] { return LayerNum.AsInteger() == 1 && Inserted.Value().toBool(); };
    int row = q->RecordCount();
    while (row >= 1) {
        q->SetRecNo(row);
        const QString group = Group.AsString();
        int first = row;
        while (first > 1) {
            q->SetRecNo(first - 1);
            if (Group.AsString() != group)
                break;
            --first;
        }
        if (first == row) {
            q->SetRecNo(first);
            Steps.Single(first);
            row = first - 1;
            continue;
        }
        Steps.BeginRun(group);
        int counted = 0, firstCounted = -1;
        for (int r = first; r <= row; ++r) {
            q->SetRecNo(r);
            if (insertedLayer())
                continue;
            // A top row of an earlier build is a child again until the run is finished.
            if (LayerNum.AsInteger() == 1) {
                q->Edit();
                LayerNum.SetValue(2);
                q->Post();
            }
            if (!Steps.Count(r))
                continue;
            if (counted++ == 0)
                firstCounted = r;
        }
        q->SetRecNo(first);
        const bool isLayer = LayerNum.AsInteger() == 1;
        if (isLayer && counted == 0) {
            q->Delete();
        } else if (isLayer && counted == 1) {
            q->Delete();
            Steps.TopLevel(firstCounted - 1);
        } else if (isLayer) {
            Steps.WriteLayer(false);
        } else if (counted >= 2) {
            Steps.WriteLayer(true);
        } else if (firstCounted > 0) {
            Steps.TopLevel(firstCounted);
        }
        row = first - 1;
    }
}

void SubscribePushes(TSubscribe& Subscriber, const QString& Filter,
                     std::initializer_list<std::pair<QLatin1StringView, const char*>> Kinds,
                     const std::function<void(const QString&)>& Failed)
{
    for (const auto& [type, text] : Kinds) {
        QString error;
        if (!Subscriber.Subscribe(QString(type), Filter, error))
            Failed(QString::fromUtf8(text) + error);
    }
}

TPushThrottle::TAdmit TPushThrottle::Admit(qint64 Now)
{
    ++Count;
    GapSum += Now - LastTime;
    LastTime = Now;
    if (GapSum > 3000) {
        Count = 0;
        GapSum = 0;
        return Restart;
    }
    return Count < 5 ? Direct : Cache;
}

bool TfrmMainDetailBase::CanRefreshNow()
{
    const qint64 now = Clock();
    if (now - LastLoadTime > MinLoadInterval) {
        LastLoadTime = now;
        return true;
    }
    return false;
}

const QColor TDetailPaneDelegate::kSelectionColour(252, 233, 160);

TDetailPaneDelegate::TDetailPaneDelegate(TfrmMainDetailBase* pane) : QStyledItemDelegate(pane), pane_(pane) { }

void TDetailPaneDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    TKWTreeQry* tree = pane_->kwtrqrybase;
    const bool selected = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    // Only a selected cell's option changes: the rest are painted with the view's own.
    std::optional<QStyleOptionViewItem> changed;
    if (selected) {
        changed.emplace(option);
        changed->palette.setColor(QPalette::Highlight, kSelectionColour);
        changed->palette.setColor(QPalette::HighlightedText, Qt::black);
    }
    const QStyleOptionViewItem& o = changed ? *changed : option;
    if (!tree->Active() || tree->IsEmpty() || index.row() >= tree->RecordCount()) {
        QStyledItemDelegate::paint(p, o, index);
        return;
    }
    try {
        if (index.column() == 0) {
            if (changed)
                changed->palette.setColor(QPalette::Base, kSelectionColour);
            pane_->TreeLink()->DrawColumnCell(p, o, index);
            return;
        }
        PaintField(p, o, index, selected ? kSelectionColour : option.palette.base().color());
    } catch (const std::exception& e) {
        LogFailure(QStringLiteral("绘制单元格出错，") + QString::fromUtf8(e.what()));
    }
}

QSize TDetailPaneDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (index.column() == 0 && pane_->TreeLink())
        size.rwidth() += pane_->TreeLink()->TextIndent(index.row(), index.column());
    return size;
}

void TDetailPaneDelegate::PaintField(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& index,
                                     const QColor& fill) const
{
    plain_.PaintCell(p, o, index, fill);
}

}  // namespace orders
