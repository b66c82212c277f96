/*
 * Runs the common part of a strategy editor: a list on the left, the strategy's head fields below
 * it, and the buttons that add, change, delete or choose a strategy. EditState (0 none, 1 add, 2
 * modify, 3 delete) drives everything: the buttons set it, FillHead sends it as the action,
 * UpdateListAfterSave reads it to patch the list, and only then may it be cleared. FormMode
 * decides whether the form maintains strategies or offers them for choice. While the code itself
 * changes the list, afterScrollGuard_ keeps the grid from reloading the detail.
 */
#include "orders/multiaccount/frmmesbase.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/middleware/recordcall.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/templates/basemgnttemplateframe.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdlib>
#include <cstring>

namespace orders {

namespace {

// The list shows name, memo and number (none for a strategy without one); the rest stay hidden.
const TDataGridColumn kListColumns[] = {
    {"vc_strategy_name", kwfield::ftString, 200, "策略名称"},
    {"vc_memo", kwfield::ftString, 200, "备注"},
    {"l_strategy_no", kwfield::ftInteger, 0, "策略编号"},
    {"l_strategy_id", kwfield::ftInteger, 0, nullptr, "", 0, false},
    {"c_strategy_type", kwfield::ftString, 200, nullptr, "", 0, false},
    {"l_coperator_no", kwfield::ftInteger, 0, nullptr, "", 0, false},
    {"d_createtime", kwfield::ftString, 200, nullptr, "", 0, false},
    {"l_moperator_no", kwfield::ftInteger, 0, nullptr, "", 0, false},
    {"d_modifytime", kwfield::ftString, 200, nullptr, "", 0, false},
    {"c_oper_type", kwfield::ftString, 200, nullptr, "", 0, false},
};

// A MaxLength of 0 sets no limit. The limit counts characters, not bytes, so 50 Chinese characters
// fit into the name edit and are turned down later by NameMemoFault.
TBcEdit* Edit(QWidget* Parent, const char* Name, const QString& Caption, int MaxLength)
{
    auto* e = new TBcEdit(Parent);
    e->setObjectName(QString::fromLatin1(Name));
    e->SetCaption(Caption);
    e->SetLabelWidth(60);
    if (MaxLength > 0)
        e->ValueEdit()->setMaxLength(MaxLength);
    return e;
}

QPushButton* Button(QWidget* Parent, const char* Name, const QString& Caption)
{
    auto* b = new QPushButton(Caption, Parent);
    b->setObjectName(QString::fromLatin1(Name));
    return b;
}

QString NowText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

}  // namespace

// Blanks the strategy number in the display only: the dataset keeps its 0. Text that is not a
// number also converts to 0 and shows as blank. Other fields pass through unchanged.
TDataGridModel* NewStrategyListModel(TKwDataSet* DataSet, QObject* Parent)
{
    auto* model = new TDataGridModel(DataSet, Parent);
    model->Text = [](int, const QString& Field, const QString& Value) -> std::optional<QString> {
        if (IsField(Field, "L_STRATEGY_NO") && Value.toLongLong() == 0)
            return QString();
        return Value;
    };
    return model;
}

TfrmMESBase::TfrmMESBase(QWidget* owner) : TKwForm(owner)
{
    setupUi();
}

TfrmMESBase::~TfrmMESBase()
{
    // A form that was never shown has no layout of the user's to keep. The grid still exists here,
    // because Qt deletes child widgets in the base destructor, after this body.
    if (Shown && !GridLayoutName.isEmpty())
        SaveGridLayout(dbgridMes, QStringLiteral("querydesk"), GridLayoutName);
}

void TfrmMESBase::setupUi()
{
    setObjectName(QStringLiteral("frmMESBase"));
    SetCaption(QStringLiteral("策略维护基础类"));
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(4, 4, 4, 4);

    pnlHeader = new TPanel(Client());
    pnlHeader->setObjectName(QStringLiteral("pnlHeader"));
    auto* header = new QHBoxLayout(pnlHeader);
    header->setContentsMargins(2, 2, 2, 2);
    lblHeader = new QLabel(pnlHeader);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    btnAdd = Button(pnlHeader, "btnAdd", QStringLiteral("新增"));
    btnModify = Button(pnlHeader, "btnModify", QStringLiteral("修改"));
    btnDelete = Button(pnlHeader, "btnDelete", QStringLiteral("删除"));
    btnModify->setEnabled(false);
    btnDelete->setEnabled(false);
    header->addWidget(btnAdd);
    header->addWidget(btnModify);
    header->addWidget(btnDelete);
    header->addWidget(lblHeader, 1);
    outer->addWidget(pnlHeader);

    pnlMain = new TPanel(Client());
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    auto* main = new QHBoxLayout(pnlMain);
    main->setContentsMargins(0, 0, 0, 0);
    pnlList = new TPanel(pnlMain);
    pnlList->setObjectName(QStringLiteral("pnlList"));
    pnlList->setFixedWidth(290);
    auto* list = new QVBoxLayout(pnlList);
    list->setContentsMargins(0, 0, 0, 0);
    dbgridMes = new QTableView(pnlList);
    dbgridMes->setObjectName(QStringLiteral("dbgridMes"));
    dbgridMes->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgridMes->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgridMes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgridMes->verticalHeader()->hide();
    list->addWidget(dbgridMes, 1);
    detailLayout = new QGridLayout;
    bcStrategyNo = Edit(pnlList, "bcStrategyNo", QStringLiteral("策略编号"), 10);
    bcStrategyName = Edit(pnlList, "bcStrategyName", QStringLiteral("策略名称"), 50);
    bcMemo = Edit(pnlList, "bcMemo", QStringLiteral("备注"), 200);
    lblIsCompany = new QLabel(QStringLiteral("公司级策略"), pnlList);
    lblIsCompany->setObjectName(QStringLiteral("lblIsCompany"));
    lblIsCompany->setStyleSheet(QStringLiteral("color: red"));
    lblIsCompany->hide();
    btnMore = new QToolButton(pnlList);
    btnMore->setObjectName(QStringLiteral("btnMore"));
    btnMore->setText(QStringLiteral("更多"));
    btnMore->setAutoRaise(true);
    detailLayout->addWidget(bcStrategyNo, 0, 0, 1, 2);
    detailLayout->addWidget(bcStrategyName, 1, 0, 1, 2);
    detailLayout->addWidget(bcMemo, 2, 0, 1, 2);
    detailLayout->addWidget(lblIsCompany, 3, 0);
    detailLayout->addWidget(btnMore, 3, 1, Qt::AlignRight);
    list->addLayout(detailLayout);
    pnlMore = new TPanel(pnlList);
    pnlMore->setObjectName(QStringLiteral("pnlMore"));
    auto* more = new QVBoxLayout(pnlMore);
    more->setContentsMargins(0, 0, 0, 0);
    bcMesCreater = Edit(pnlMore, "bcMesCreater", QStringLiteral("创建人"), 0);
    bcMesModifier = Edit(pnlMore, "bcMesModifier", QStringLiteral("修改人"), 0);
    bcCreateTime = Edit(pnlMore, "bcCreateTime", QStringLiteral("创建时间"), 0);
    bcModifyTime = Edit(pnlMore, "bcModifyTime", QStringLiteral("修改时间"), 0);
    for (TBcEdit* e : {bcMesCreater, bcMesModifier, bcCreateTime, bcModifyTime}) {
        e->SetReadOnly(true);
        more->addWidget(e);
    }
    pnlMore->hide();
    list->addWidget(pnlMore);
    main->addWidget(pnlList);
    outer->addWidget(pnlMain, 1);

    pnlFooter = new TPanel(Client());
    pnlFooter->setObjectName(QStringLiteral("pnlFooter"));
    auto* footer = new QHBoxLayout(pnlFooter);
    footer->setContentsMargins(2, 2, 2, 2);
    footer->addStretch(1);
    btnYes = Button(pnlFooter, "btnYes", QStringLiteral("确定"));
    btnNo = Button(pnlFooter, "btnNo", QStringLiteral("取消"));
    btnclose = Button(pnlFooter, "btnclose", QStringLiteral("关闭"));
    footer->addWidget(btnYes);
    footer->addWidget(btnNo);
    footer->addWidget(btnclose);
    outer->addWidget(pnlFooter);
    SetClientSize(760, 480);

    qryStrategy = new TKWQuery(this);
    qryStrategy->setObjectName(QStringLiteral("qryStrategy"));
    qryStrategy->SetSyncReq(true);
    // The dataset takes its fields from the same table as the grid, hidden columns included. Code
    // below reads hidden ones such as l_strategy_id and c_oper_type by name, so removing a column
    // here breaks it.
    for (const TDataGridColumn& c : kListColumns)
        qryStrategy->AddField(QString::fromLatin1(c.field), c.type, c.size);
    dsStrategy = NewStrategyListModel(qryStrategy, this);
    // The grid must have its model before the connect below, since the selection model it uses
    // comes with the model.
    InstallColumns(dbgridMes, dsStrategy, kListColumns);
    BindGridCursor(dbgridMes, qryStrategy, dsStrategy, &following_);
    // A user's move to another strategy; the grid taking the focus or following the list
    // moves nothing.
    connect(dbgridMes->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                // During an edit a click on another row must not overwrite what the user has
                // typed, so moves count only while EditState is 0.
                if (following_ || afterScrollGuard_ || EditState != 0 || !current.isValid())
                    return;
                // RecNo counts from 1 and grid rows from 0, so record 1 is row 0. When the grid
                // first gets a current row and it is the record already shown, nothing is
                // reloaded.
                if (current.row() == previous.row() ||
                    (!previous.isValid() && qryStrategy->Active() && qryStrategy->RecNo() == current.row() + 1 && Shown))
                    return;
                qryStrategyAfterScroll();
            });
    connect(dbgridMes, &QAbstractItemView::doubleClicked, this, [this] {
        // A double click is a shortcut for the modify button and obeys the same limits: it does
        // nothing when that button is hidden or disabled, or when the form is used for choosing.
        if (FormMode != 2 && btnModify->isVisible() && btnModify->isEnabled())
            btnModifyClick();
    });

    // Wraps a button step so that an exception ends in a message box. Qt does not support
    // exceptions passing through its event loop, so a new button whose step can throw should be
    // connected this way too.
    const auto guarded = [this](void (TfrmMESBase::*step)()) {
        return [this, step] {
            try {
                (this->*step)();
            } catch (const std::exception& e) {
                ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
            }
        };
    };
    connect(btnAdd, &QPushButton::clicked, this, guarded(&TfrmMESBase::btnAddClick));
    connect(btnModify, &QPushButton::clicked, this, guarded(&TfrmMESBase::btnModifyClick));
    connect(btnDelete, &QPushButton::clicked, this, guarded(&TfrmMESBase::btnDeleteClick));
    connect(btnYes, &QPushButton::clicked, this, guarded(&TfrmMESBase::btnYesClick));
    connect(btnNo, &QPushButton::clicked, this, guarded(&TfrmMESBase::btnNoClick));
    connect(btnclose, &QPushButton::clicked, this, guarded(&TfrmMESBase::btncloseClick));
    connect(btnMore, &QToolButton::clicked, this, [this] { btnMoreClick(); });
}

// Sets the starting state; the constructor does not call it. The operator and company numbers are
// fetched before InitStrategyForm and are used later to load the list and fill the request. It
// resets the scope and the mode to 1, so a caller that wants other values has to set them
// afterwards.
void TfrmMESBase::FormCreate()
{
    GetOperatorNo(OperatorNo);
    GetCompanyNo(CompanyNo);
    EditState = 0;
    ScopeMode = 1;
    FormMode = 1;
    InitStrategyForm();
    Shown = false;
    btnYes->setEnabled(false);
    btnNo->setEnabled(false);
}

void TfrmMESBase::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored. Together with Shown this loads the list once, not at each switch back to the form.
    if (e->spontaneous() || Shown)
        return;
    try {
        FormShow();
    } catch (const std::exception& ex) {
        ShowMessageBox(QString::fromUtf8(ex.what()), QStringLiteral("提示"));
    }
}

void TfrmMESBase::FormShow()
{
    LoadStrategies();
    // Set only after the load succeeded: if it throws, Shown stays false and the next show tries
    // again.
    Shown = true;
}

void TfrmMESBase::closeEvent(QCloseEvent* e)
{
    TKwForm::closeEvent(e);
}

QString TfrmMESBase::BuildStrategyFilter()
{
    return StrategyFilterText(ScopeMode);
}

// Reloads the list for the current scope, strategy type, effect type, operator and company, so
// these must be set beforehand. It does not refresh the detail fields.
void TfrmMESBase::LoadStrategies()
{
    afterScrollGuard_ = true;
    qryStrategy->BeginUpdate();
    try {
        OpenStrategyList(*qryStrategy, ScopeMode, StrategyType, EffectType, OperatorNo, CompanyNo);
    } catch (...) {
        // BeginUpdate and the guard have to be undone on failure as well; a guard left on would
        // make the form ignore every later row change. The exception then goes on to the caller.
        qryStrategy->EndUpdate();
        afterScrollGuard_ = false;
        throw;
    }
    qryStrategy->EndUpdate();
    afterScrollGuard_ = false;
}

bool TfrmMESBase::ListEmpty() const
{
    return !qryStrategy->Active() || qryStrategy->IsEmpty();
}

// Returns 0 for an empty or closed list. The unsaved row that btnAddClick appends has -1, so 0 and
// -1 both mean that no stored strategy is selected.
int TfrmMESBase::CurrentStrategyId() const
{
    return ListEmpty() ? 0 : int(qryStrategy->FieldByName(QStringLiteral("l_strategy_id")).AsInteger());
}

// An empty list gives empty text, so tests such as the one for c_oper_type \"2\" simply fail
// without a separate check.
QString TfrmMESBase::CurrentText(const char* Field) const
{
    return ListEmpty() ? QString() : qryStrategy->FieldByName(QString::fromLatin1(Field)).AsString();
}

void TfrmMESBase::ShowCommonDetail()
{
    const qint64 no = ListEmpty() ? 0 : qryStrategy->FieldByName(QStringLiteral("l_strategy_no")).AsInteger();
    // Number 0 stands for a strategy without a number and is shown as blank, as in the grid.
    bcStrategyNo->SetValue(no == 0 ? QString() : QString::number(no));
    bcStrategyName->SetValue(CurrentText("vc_strategy_name"));
    bcMemo->SetValue(CurrentText("vc_memo"));
    bcMesCreater->SetValue(OperatorName(CurrentText("l_coperator_no"), TNameFallback::Nobody));
    bcMesModifier->SetValue(OperatorName(CurrentText("l_moperator_no"), TNameFallback::Nobody));
    bcCreateTime->SetValue(CurrentText("d_createtime"));
    bcModifyTime->SetValue(CurrentText("d_modifytime"));
    lblIsCompany->setVisible(CurrentText("c_oper_type").trimmed() == u"2");
}

// Covers just the three fields a user may type in; the creator, modifier and time edits are
// read-only from setupUi on.
void TfrmMESBase::SetCommonReadOnly(bool Lock)
{
    for (TBcEdit* e : {bcStrategyNo, bcStrategyName, bcMemo})
        e->SetReadOnly(Lock);
}

void TfrmMESBase::ClearStrategyDetail()
{
    for (TBcEdit* e : {bcStrategyNo, bcStrategyName, bcMemo, bcMesCreater, bcMesModifier, bcCreateTime, bcModifyTime})
        e->SetValue(QString());
}

// Returns the first fault found, or empty text when both values pass. Lengths are measured in GBK
// bytes after trimming: 25 Chinese characters make 50 bytes and pass as a name, 26 make 52 and are
// refused.
QString TfrmMESBase::NameMemoFault(const QString& Name, const QString& Memo)
{
    const QString name = Name.trimmed();
    if (name.isEmpty())
        return QStringLiteral("请输入策略名称。");
    if (GbkByteLength(name) > 50)
        return QStringLiteral("策略名称最多50个英文字符或25个中文。");
    if (GbkByteLength(Memo.trimmed()) > 200)
        return QStringLiteral("备注最多200个英文字符或100个中文。");
    return QString();
}

bool TfrmMESBase::CheckBeforeConfirm()
{
    // Only an add or a modification has typed values to check; a deletion or an idle form passes.
    if (EditState != 1 && EditState != 2)
        return true;
    const QString fault = NameMemoFault(bcStrategyName->GetValue(), bcMemo->GetValue());
    if (fault.isEmpty())
        return true;
    // The focus goes to the field at fault, which is recognised by how the message begins.
    // Rewording the memo message in NameMemoFault so that it no longer starts with that word would
    // send the focus to the name.
    ShowMessageBox(fault, QStringLiteral("提示"));
    (fault.startsWith(QStringLiteral("备注")) ? bcMemo : bcStrategyName)->SetFocus();
    return false;
}

// Mode 1 maintains strategies, mode 2 picks one, and mode 3 hides the maintenance buttons while OK
// and Cancel stay usable. Call it after FormCreate, which puts FormMode back to 1.
void TfrmMESBase::SetStrategyMode(int Mode)
{
    if (Mode == 1) {
        pnlHeader->show();
        btnYes->setEnabled(false);
    } else if (Mode == 2) {
        btnYes->setEnabled(true);
        btnNo->setEnabled(true);
        pnlHeader->setFixedHeight(30);
        lblHeader->setText(QStringLiteral("选择策略"));
        for (QPushButton* b : {btnAdd, btnModify, btnDelete})
            b->hide();
    } else if (Mode == 3) {
        for (QPushButton* b : {btnAdd, btnModify, btnDelete})
            b->hide();
        btnYes->setEnabled(true);
        btnNo->setEnabled(true);
    }
    FormMode = Mode;
}

void TfrmMESBase::btnAddClick()
{
    // Set before the row is appended, so that row changes from here on leave the emptied fields
    // alone.
    EditState = 1;
    ClearStrategyDetail();
    for (QPushButton* b : {btnAdd, btnModify, btnDelete})
        b->setEnabled(false);
    btnYes->setEnabled(true);
    btnNo->setEnabled(true);
    // Without an open list the entry can still be typed; only the placeholder row is left out.
    if (!qryStrategy->Active())
        return;
    afterScrollGuard_ = true;
    qryStrategy->BeginUpdate();
    qryStrategy->Append();
    // The id -1 marks the placeholder row. UpdateListAfterSave and RemovePlaceholder find it by
    // this value, so it must stay the same in all three places.
    qryStrategy->FieldByName(QStringLiteral("l_strategy_id")).SetValue(-1);
    qryStrategy->FieldByName(QStringLiteral("l_coperator_no")).SetValue(-1);
    qryStrategy->FieldByName(QStringLiteral("l_moperator_no")).SetValue(-1);
    qryStrategy->Post();
    qryStrategy->EndUpdate();
    afterScrollGuard_ = false;
}

void TfrmMESBase::btnModifyClick()
{
    if (ListEmpty()) {
        ShowMessageBox(QStringLiteral("没有可以修改的策略。"), QStringLiteral("提示"));
        return;
    }
    // A company strategy, marked \"2\" in c_oper_type, can be changed only under scope 2; FillHead
    // writes the same mark for that scope.
    if (CurrentText("c_oper_type").trimmed() == u"2" && ScopeMode != 2) {
        ShowMessageBox(QStringLiteral("公司级策略不能在此处修改。"), QStringLiteral("提示"));
        return;
    }
    EditState = 2;
    for (QPushButton* b : {btnAdd, btnModify, btnDelete})
        b->setEnabled(false);
    btnYes->setEnabled(true);
    btnNo->setEnabled(true);
}

void TfrmMESBase::btnDeleteClick()
{
    if (ListEmpty()) {
        ShowMessageBox(QStringLiteral("没有可以删除的策略。"), QStringLiteral("提示"));
        return;
    }
    if (CurrentText("c_oper_type").trimmed() == u"2" && ScopeMode != 2) {
        ShowMessageBox(QStringLiteral("公司级策略不能在此处删除。"), QStringLiteral("提示"));
        return;
    }
    if (!ShowYesNoBox(1, QStringLiteral("确认删除策略: [") + CurrentText("vc_strategy_name") + QStringLiteral("]？"),
                      QStringLiteral("信息提示")))
        return;
    // The action travels in EditState: FillHead sends it as c_action \"3\" and UpdateListAfterSave
    // removes the row because of it. It must therefore be set before the save and cleared after
    // it, whether or not the save succeeded.
    EditState = 3;
    const bool saved = SaveStrategy();
    EditState = 0;
    // The cursor now stands on another record or the list is empty, so the detail is shown anew or
    // cleared.
    if (saved)
        qryStrategyAfterScroll();
}

void TfrmMESBase::btnYesClick()
{
    if (FormMode == 2) {
        // In the choosing mode nothing is saved: the id is left in SelectedStrategyId for the
        // caller, with -1 when the list has no strategy.
        SelectedStrategyId = ListEmpty() ? -1 : CurrentStrategyId();
        accept();
        return;
    }
    // The save is attempted only when the check passes. If either fails, EditState, buttons and
    // typed values stay as they are, so the user can correct the entry and press OK again.
    if (!CheckBeforeConfirm() || !SaveStrategy())
        return;
    ClearStrategyDetail();
    btnYes->setEnabled(false);
    btnNo->setEnabled(false);
    // Has to come before the next call, which returns at once while EditState is 1 and would leave
    // the fields blank after an add.
    EditState = 0;
    qryStrategyAfterScroll();
}

void TfrmMESBase::btnNoClick()
{
    btnAdd->setEnabled(true);
    btnYes->setEnabled(false);
    btnNo->setEnabled(false);
    EditState = 0;
    // Reading the detail from the list again replaces what was typed, which is how a modification
    // is dropped.
    qryStrategyAfterScroll();
}

// Takes the unsaved row of a cancelled add out of the list. It acts only while EditState is still
// 1, so it must run before the state is cleared; after that it does nothing.
void TfrmMESBase::RemovePlaceholder()
{
    if (EditState != 1 || !qryStrategy->Active() || qryStrategy->IsEmpty())
        return;
    afterScrollGuard_ = true;
    qryStrategy->BeginUpdate();
    if (qryStrategy->Locate(QStringLiteral("l_strategy_id"), -1))
        qryStrategy->Delete();
    qryStrategy->EndUpdate();
    afterScrollGuard_ = false;
}

// Returns false only when the typed values fail the check, which keeps the form open. Answering no
// drops the entry through btnNoClick and still returns true.
bool TfrmMESBase::AskPendingUpdate()
{
    if (FormMode == 2 || !btnYes->isEnabled() || EditState == 0)
        return true;
    if (!CheckBeforeConfirm())
        return false;
    if (ShowYesNoBox(1, QStringLiteral("确定更新策略[") + bcStrategyName->GetValue() + QStringLiteral("]的设置?"),
                     QStringLiteral("提示")))
        btnYesClick();
    else
        btnNoClick();
    return true;
}

void TfrmMESBase::btncloseClick()
{
    if (FormMode != 2 && !AskPendingUpdate())
        return;
    // An embedded editor closes its host, not itself. The host then runs its own query over its
    // editors; an entry already saved or dropped here has EditState 0 and is not asked about
    // twice.
    if (HostWindow)
        HostWindow->close();
    else
        close();
}

void TfrmMESBase::qryStrategyAfterScroll()
{
    // During an add the fields hold the new entry, and the current row is only the placeholder.
    if (EditState == 1)
        return;
    if (!ShowStrategyDetail())
        ClearStrategyDetail();
    const bool choosing = FormMode == 2 || FormMode == 3;
    // With EditState back to 0, OK and Cancel make sense only where the form offers a choice. In
    // mode 1 both go off until the next add or modify.
    btnYes->setEnabled(choosing);
    btnNo->setEnabled(choosing);
    btnAdd->setEnabled(true);
}

void TfrmMESBase::btnMoreClick()
{
    // isHidden tells whether the panel itself was hidden; isVisible would also be false when only
    // a parent is not showing, and the toggle would then go the wrong way.
    const bool show = pnlMore->isHidden();
    pnlMore->setVisible(show);
    btnMore->setText(show ? QStringLiteral("收起") : QStringLiteral("更多"));
}

void TfrmMESBase::FillHead(TSTRATEGYS& Head) const
{
    Head.c_effect_type = EffectType;
    Head.c_action = QString::number(EditState);
    // For an add the current row may be the placeholder with id -1, so 0 is sent instead. Example:
    // modifying strategy 37 sends action \"2\" with id 37, adding sends action \"1\" with id 0.
    Head.l_strategy_id = EditState == 1 ? 0 : CurrentStrategyId();
    Head.vc_strategy_name = bcStrategyName->GetValue();
    Head.vc_memo = bcMemo->GetValue();
    Head.l_strategy_no = int(StrToIntNoComma(bcStrategyNo->GetValue().trimmed()));
    Head.c_strategy_type = StrategyType;
    Head.l_company_no = CompanyNo.trimmed().toInt();
    Head.c_oper_type = ScopeMode == 2 ? QStringLiteral("2") : QStringLiteral("1");
}

// Sends the head row, plus whatever AddDetail packs, as one request, and returns true when the
// service answers 0. AddDetail may be empty; otherwise it must add its data between BeginPack and
// EndPack, which are handled here.
bool TfrmMESBase::CallStrategyService(const TSTRATEGYS& Head, const std::function<void(TBizPacker&)>& AddDetail, int& NewId)
{
    TBiz2Packer packer;
    packer.BeginPack();
    packer.AddDataset(QStringLiteral("TSTRATEGYS"));
    PackObjectFields(&Head, &packer, 12);
    PackObjectValues(&Head, &packer);
    if (AddDetail)
        AddDetail(packer);
    packer.EndPack();
    TBiz2Unpacker reply;
    QString failure;
    const int rc = CallRecordService(QStringLiteral("svc_strategys"), packer, reply, failure);
    // NewId is 0 unless the reply holds a readable row. The id arrives in the field
    // l_daily_instruction_no.
    NewId = 0;
    if (TOUT_STRATEGYS answer; reply.GetDatasetCount() > 0 && ReadRowToObject(&reply, &answer))
        NewId = answer.l_daily_instruction_no;
    if (rc != 0) {
        // The return code is added in brackets only when RecordCallRefused holds for the reply;
        // otherwise the failure text stands alone.
        ShowMessageBox(
            QStringLiteral("策略操作出错:") + failure +
                (RecordCallRefused(reply) ? QLatin1Char('[') + QString::number(rc) + QLatin1Char(']') : QString()),
            QStringLiteral("提示"));
        return false;
    }
    return true;
}

// Brings the list in line with a successful save without loading it again. It takes the action
// from EditState and the values from the edits, so it must run before either is cleared.
void TfrmMESBase::UpdateListAfterSave(int NewId)
{
    const int action = EditState;
    ShowMessageBox(action == 1   ? QStringLiteral("策略保存成功。")
                   : action == 2 ? QStringLiteral("策略修改成功。")
                                 : QStringLiteral("策略删除成功。"),
                   QStringLiteral("提示"));
    if (!qryStrategy->Active())
        return;
    afterScrollGuard_ = true;
    qryStrategy->BeginUpdate();
    const qint64 no = StrToIntNoComma(bcStrategyNo->GetValue().trimmed());
    const auto setText = [this](const char* f, const QVariant& v) {
        qryStrategy->FieldByName(QString::fromLatin1(f)).SetValue(v);
    };
    if (action == 1) {
        // The placeholder row becomes the real strategy by getting its new id. If there is none,
        // for example because the list was reloaded meanwhile, a row is appended.
        if (!qryStrategy->IsEmpty() && qryStrategy->Locate(QStringLiteral("l_strategy_id"), -1))
            qryStrategy->Edit();
        else
            qryStrategy->Append();
        setText("l_strategy_id", NewId);
        setText("l_strategy_no", no);
        setText("vc_strategy_name", bcStrategyName->GetValue());
        setText("vc_memo", bcMemo->GetValue());
        setText("l_coperator_no", OperatorNo.trimmed().toLongLong());
        setText("l_moperator_no", 0);
        // The time comes from this workstation's clock and only fills the row on screen; it is not
        // part of the head that FillHead prepares.
        setText("d_createtime", NowText());
        setText("c_oper_type", ScopeMode == 2 ? QStringLiteral("2") : QStringLiteral("1"));
        setText("c_strategy_type", StrategyType);
        qryStrategy->Post();
    } else if (action == 2 && !qryStrategy->IsEmpty()) {
        // A modification is written to the record the dataset stands on, and the id is left as it
        // is.
        qryStrategy->Edit();
        setText("l_strategy_no", no);
        setText("vc_strategy_name", bcStrategyName->GetValue());
        setText("vc_memo", bcMemo->GetValue());
        setText("l_moperator_no", OperatorNo.trimmed().toLongLong());
        setText("d_modifytime", NowText());
        qryStrategy->Post();
    } else if (action == 3 && !qryStrategy->IsEmpty()) {
        qryStrategy->Delete();
    }
    qryStrategy->EndUpdate();
    afterScrollGuard_ = false;
}

}  // namespace orders
