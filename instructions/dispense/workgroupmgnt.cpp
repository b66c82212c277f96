/*
 * Builds a window with two embedded lists, the work groups of the login company above and the
 * operators of the current group below, plus the two dialogs that add or edit their rows. Moving
 * to another group, or finishing a load of the upper list, rewrites the lower list's condition and
 * refreshes it, so both lists share the group number. Deleting a group runs through the window: it
 * checks that no approval step uses the group, removes the members through the lower list and then
 * removes the group itself. Both dialogs collect and check input in their own classes and leave
 * the storing to the template's OK handler; their entry functions answer 0 for done and -1
 * otherwise.
 */
#include "instructions/dispense/workgroupmgnt.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/templates/templatepublic.h"
#include "framework/data/common/refnames.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QHash>
#include <QSet>
#include <QShowEvent>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace instructions {

namespace {

// The menu whose right "1" decides in showEvent whether the add, update and delete buttons of both
// lists stay visible.
constexpr const char* kRightsMenu = "1512";

// "-1|全部" at the top of an account, unit or portfolio picker.
void PrependAll(QObject* Sender, const QString& Text = QStringLiteral("全部"))
{
    // The cast is unchecked, so this may serve only as the refresh handler of a TBaseControl.
    // Putting the entry first makes index 0 mean "全部", which FundChanged and btnOkClick rely on
    // when they call SetItemIndex(0).
    auto* picker = static_cast<TBaseControl*>(Sender);
    QStringList items = picker->Items();
    items.prepend(QStringLiteral("-1|") + Text);
    picker->SetItems(items);
}

// The operator numbers a statement's first column gives.
QSet<QString> FirstColumn(const QString& Sql)
{
    // Values are trimmed because the caller compares them as text with keys cut from picker items.
    // Duplicates collapse in the set, and a statement without rows gives an empty set.
    TKwDataSet q;
    q.SetSQLText(Sql);
    q.Open();
    QSet<QString> out;
    for (q.First(); !q.Eof(); q.Next())
        out.insert(q.Fields(0).AsString().trimmed());
    return out;
}

// At most one dialog of each kind is open at a time; a call made meanwhile returns 0 without
// showing another.
bool g_groupDialogOpen = false, g_memberDialogOpen = false;

}  // namespace

// ---- the group list ----

TfmWorkGroupFrame::TfmWorkGroupFrame(QWidget* parent) : TfmBaseMgntTemplateFrame(parent)
{
    setObjectName(QStringLiteral("fmWorkGroupFrame"));
    FormCreate();
    for (TKwButton* b : {btnQuery, btnExport, btnSelectFiled})
        b->hide();
    // Turns stored codes into the text the grid shows and passes other fields through unchanged.
    // An account or unit of -1 is no real number but the "全部" entry of the pickers, so it is
    // caught before the name lookup.
    dsInfo->Text = [this](int, const QString& Field, const QString& Value) -> std::optional<QString> {
        const QString v = Value.trimmed();
        const QString f = Field.toUpper();
        if (IsField(f, "C_WORKGROUP_TYPE"))
            return DictionaryName(10056, v, TNameFallback::Code);
        if (IsField(f, "L_FUND_ID"))
            return v == QLatin1String("-1") ? QStringLiteral("全部") : FundName(v.toInt());
        if (IsField(f, "L_ASSET_ID"))
            return v == QLatin1String("-1") ? QStringLiteral("全部") : AssetName(v.toInt());
        return Value;
    };
}

// The base runs first, so the names and the condition set here are the ones that stay. The
// condition confines the list to the login company: for company 3 it reads "l_company_no = 3".
// Handing over ShowWorkGroupDialog lets the template open this list's dialog.
void TfmWorkGroupFrame::InitTemplate()
{
    TfmBaseMgntTemplateFrame::InitTemplate();
    QueryName = QStringLiteral("WorkGroupQry");
    TableName = QStringLiteral("TWORKGROUP");
    OfficialCondition = QStringLiteral("l_company_no = ") + QString::number(LoginCompanyNo());
    queryInfo->SetQueryCondition(OfficialCondition);
    SetFormFunctions(nullptr, ShowWorkGroupDialog);
}

void TfmWorkGroupFrame::InitControls()
{
    TfmBaseMgntTemplateFrame::InitControls();
    AddKeyField(QStringLiteral("L_WORKGROUP_ID"));
}

void TfmWorkGroupFrame::EndBusy()
{
    TfmBaseMgntTemplateFrame::EndBusy();
    static constexpr TDataGridColumn kColumns[] = {
        {.field = "l_workgroup_id", .title = "工作组序号"},
        {.field = "vc_workgroup_name", .title = "工作组名称"},
        {.field = "c_workgroup_type", .title = "工作组类别"},
        {.field = "l_fund_id", .title = "账户"},
        {.field = "l_asset_id", .title = "单元"},
    };
    TitleColumns(dsInfo, dbgridEhInfo, kColumns);
    // Lets the window bring the member list in line with the row that is current after a load,
    // since scroll signals that arrive while QueryIdle is false are ignored there. The hook is
    // empty until the window sets it.
    if (OnLoaded)
        OnLoaded();
}

// Deletes the current row without a question or a check; DeleteWorkGroupClick does both
// beforehand. A result other than 0 means failure, with the reason in Message.
int TfmWorkGroupFrame::DeleteCurrent(QString& Message)
{
    return CallWriter(QStringLiteral("svc_bdupdate"), 2, Message);
}

// ---- the member list ----

TfmWorkGroupOperatorFrame::TfmWorkGroupOperatorFrame(QWidget* parent) : TfmBaseMgntTemplateFrame(parent)
{
    setObjectName(QStringLiteral("fmWorkGroupOperatorFrame"));
    FormCreate();
    for (TKwButton* b : {btnRefresh, btnQuery, btnExport, btnSelectFiled})
        b->hide();
    // Drops whatever was connected to these clicks before the frame's own handlers go on;
    // otherwise one click would run both.
    for (TKwButton* b : {btnAdd, btnUpdate, btnDelete})
        disconnect(b, &QPushButton::clicked, nullptr, nullptr);
    // Errors are caught inside the slot because Qt does not support exceptions leaving one. The
    // result of btnDeleteClick is dropped here; only the group deletion uses it.
    const auto on = [this](TKwButton* b, auto fn) {
        connect(b, &QPushButton::clicked, this, [this, fn] {
            try {
                (this->*fn)();
            } catch (const KwError& e) {
                ShowErrorBox(e.message());
            }
        });
    };
    on(btnAdd, &TfmWorkGroupOperatorFrame::btnAddClick);
    on(btnUpdate, &TfmWorkGroupOperatorFrame::btnUpdateClick);
    on(btnDelete, &TfmWorkGroupOperatorFrame::btnDeleteClick);
    dsInfo->Text = [](int, const QString& Field, const QString& Value) -> std::optional<QString> {
        const QString v = Value.trimmed();
        const QString f = Field.toUpper();
        if (IsField(f, "VC_OPERATOR_NO"))
            return OperatorName(v, TNameFallback::Code);
        // An empty date and 0 both mean no limit; anything else is formatted as a date.
        if (IsField(f, "L_BEGIN_DATE") || IsField(f, "L_END_DATE"))
            return v.isEmpty() || v == QLatin1String("0") ? QStringLiteral("不限制") : FormatIntDateText(v);
        // The field holds a digit for each right, '1' for the first name up to '5' for the last. A
        // value of "41" shows "查询,替人下达": the names follow the table's order, not the stored one,
        // and other characters are ignored.
        if (IsField(f, "VC_RIGHTS")) {
            static const char* const names[] = {"查询", "修改", "撤销", "替人下达", "交易反馈"};
            QStringList shown;
            for (int i = 0; i < 5; ++i)
                if (v.contains(QChar(u'1' + i)))
                    shown << QString::fromUtf8(names[i]);
            return shown.join(QLatin1Char(','));
        }
        return Value;
    };
}

void TfmWorkGroupOperatorFrame::InitTemplate()
{
    QueryName = QStringLiteral("WorkGroupOperatorQry");
    TableName = QStringLiteral("topworkgroup");
    // No dialog is registered, because the add and update handlers open it themselves:
    // ShowWorkGroupOperatorDialog takes the group number as an extra argument.
    SetFormFunctions(nullptr, nullptr);
}

void TfmWorkGroupOperatorFrame::InitControls()
{
    TfmBaseMgntTemplateFrame::InitControls();
    // Operator and group together identify a member row, since the same operator can belong to
    // several groups.
    AddKeyField(QStringLiteral("L_OPERATOR_NO"));
    AddKeyField(QStringLiteral("L_WORKGROUP_ID"));
}

void TfmWorkGroupOperatorFrame::EndBusy()
{
    TfmBaseMgntTemplateFrame::EndBusy();
    static constexpr TDataGridColumn kColumns[] = {
        {.field = "l_operator_no", .title = "操作员编号"}, {.field = "vc_operator_no", .title = "操作员"},
        {.field = "l_begin_date", .title = "生效日期"},    {.field = "l_end_date", .title = "失效日期"},
        {.field = "vc_rights", .title = "权限"},
    };
    TitleColumns(dsInfo, dbgridEhInfo, kColumns);
}

void TfmWorkGroupOperatorFrame::btnAddClick()
{
    // 0 stands for no current group; the window sets it when the group list is empty.
    if (GroupNo == 0) {
        ShowMessageBox(QStringLiteral("没有选择工作组。"), QStringLiteral("提示"));
        return;
    }
    SaveCurrentKeys();
    // The dialog receives the saved keys by reference. The list is refreshed only on answer 0, so
    // a cancelled dialog leaves the rows as they are.
    const int answer = ShowWorkGroupOperatorDialog(QueryName, TableName, SavedKeyFields, GroupNo, 1, queryInfo);
    QueryIdle = true;
    RestoreSavedKeys();
    if (answer == 0)
        RefreshKeepPosition();
}

void TfmWorkGroupOperatorFrame::btnUpdateClick()
{
    // A current member row is all that is needed here, so GroupNo is not tested; the dialog takes
    // it over only when adding.
    if (!queryInfo->Active() || queryInfo->IsEmpty())
        return;
    SaveCurrentKeys();
    const int answer = ShowWorkGroupOperatorDialog(QueryName, TableName, SavedKeyFields, GroupNo, 3, queryInfo);
    RestoreSavedKeys();
    if (answer == 0)
        RefreshKeepPosition();
}

// Works in two ways. With ConfirmDelete set, the template's handler does the work and the result
// is true whatever came of it. Without it, the current row goes without a question and the result
// tells DeleteWorkGroupClick whether to continue: false after a failed call, true after a deletion
// or when there is no row.
bool TfmWorkGroupOperatorFrame::btnDeleteClick()
{
    if (ConfirmDelete) {
        TfmBaseMgntTemplateFrame::btnDeleteClick();
        return true;
    }
    if (!queryInfo->Active() || queryInfo->IsEmpty())
        return true;
    QString message;
    if (CallWriter(QStringLiteral("svc_bdupdate"), 2, message) != 0) {
        ShowErrorBox(message);
        return false;
    }
    if (!SkipCache)
        RefreshSharedTable(TableName);
    // The loop in DeleteWorkGroupClick relies on this refresh: it ends when the list reads empty,
    // so a deleted row must not remain in it.
    SaveCurrentKeys();
    RefreshKeepPosition();
    return true;
}

// ---- the window ----

TfrmWorkGroupMgnt::TfrmWorkGroupMgnt(QWidget* parent) : TKwForm(parent)
{
    setObjectName(QStringLiteral("frmWorkGroupMgnt"));
    SetCaption(QStringLiteral("工作组维护"));
    resize(960, 640);
    TTabSheet* page = AddSinglePage(this, QStringLiteral("工作组维护"), "tsWorkGroup", pgMain, true);
    auto* splitter = new QSplitter(Qt::Vertical, page);
    splitter->setObjectName(QStringLiteral("splWorkGroup"));
    (new QVBoxLayout(page))->addWidget(splitter);
    page->layout()->setContentsMargins(0, 0, 0, 0);
    auto* pnlWorkGroup = new TPanel(splitter);
    pnlWorkGroup->setObjectName(QStringLiteral("pnlWorkGroup"));
    auto* pnlWorkGroupOperator = new TPanel(splitter);
    pnlWorkGroupOperator->setObjectName(QStringLiteral("pnlWorkGroupOperator"));
    splitter->addWidget(pnlWorkGroup);
    splitter->addWidget(pnlWorkGroupOperator);
    fmWorkGroup = new TfmWorkGroupFrame(this);
    fmWorkGroupOperator = new TfmWorkGroupOperatorFrame(this);
    EmbedFormInTab(fmWorkGroup, pnlWorkGroup);
    EmbedFormInTab(fmWorkGroupOperator, pnlWorkGroupOperator);
    // A condition that is never true keeps the member list empty until a group is current.
    fmWorkGroupOperator->queryInfo->SetQueryCondition(QStringLiteral("(1=0)"));
    fmWorkGroupOperator->OfficialCondition = QStringLiteral("(1=0)");

    // Two paths keep the member list in step: a move within the loaded groups, and the end of a
    // load.
    connect(fmWorkGroup->queryInfo, &TKwDataSet::CurrentChanged, this, [this] { GroupQueryInfoAfterScroll(); });
    fmWorkGroup->OnLoaded = [this] { GroupQueryInfoAfterScroll(); };
    // The window replaces the template's delete handler, because a group may go only after the
    // check on approval steps and after its members.
    disconnect(fmWorkGroup->btnDelete, &QPushButton::clicked, nullptr, nullptr);
    connect(fmWorkGroup->btnDelete, &QPushButton::clicked, this, [this] {
        try {
            DeleteWorkGroupClick();
        } catch (const KwError& e) {
            // The error may have come while a busy cursor was set; Qt ignores the call if there is
            // none.
            QApplication::restoreOverrideCursor();
            ShowErrorBox(e.message());
        }
    });
    auto* f5 = new QAction(this);
    f5->setObjectName(QStringLiteral("actF5"));
    f5->setShortcut(Qt::Key_F5);
    // The key works while the focus is in this window or one of its children. It clicks the group
    // list's button, and the member list follows through OnLoaded.
    f5->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(f5);
    connect(f5, &QAction::triggered, this, [this] { fmWorkGroup->btnRefresh->click(); });
}

void TfrmWorkGroupMgnt::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored. Rights and first load are handled once, on the first show made by the program.
    if (shown_ || event->spontaneous())
        return;
    shown_ = true;
    // Without the right both lists can still be read; just the buttons that change rows disappear.
    if (!HasOperatorMenuRight(QString::fromLatin1(kRightsMenu), QStringLiteral("1"))) {
        for (TfmBaseMgntTemplateFrame* f : {static_cast<TfmBaseMgntTemplateFrame*>(fmWorkGroup),
                                            static_cast<TfmBaseMgntTemplateFrame*>(fmWorkGroupOperator)})
            for (TKwButton* b : {f->btnAdd, f->btnUpdate, f->btnDelete})
                b->hide();
    }
    try {
        fmWorkGroup->RefreshKeepPosition();
    } catch (const KwError& e) {
        ShowErrorBox(e.message());
    }
}

void TfrmWorkGroupMgnt::GroupQueryInfoAfterScroll()
{
    TKWQuery* groups = fmWorkGroup->queryInfo;
    if (!groups->Active())
        return;
    TfmWorkGroupOperatorFrame* members = fmWorkGroupOperator;
    // Without a group the member list is emptied as well, and GroupNo 0 makes its add button
    // refuse. Leaving the old number would let a member be added to a group no longer shown.
    if (groups->IsEmpty()) {
        GroupNo = 0;
        members->GroupNo = 0;
        members->OfficialCondition = QStringLiteral("(1=0)");
        members->RefreshKeepPosition();
        return;
    }
    // While a load is running the current row is not settled, so nothing is read from it; OnLoaded
    // calls again at the end of the load.
    if (!fmWorkGroup->QueryIdle)
        return;
    GroupNo = int(groups->FieldByName(QStringLiteral("L_WORKGROUP_ID")).AsInteger());
    // Condition and number must both be set before the refresh below, so that the rows shown and
    // the group used for adding agree. For group 12 the condition is "l_workgroup_id=12".
    members->OfficialCondition = QStringLiteral("l_workgroup_id=") + QString::number(GroupNo);
    members->GroupNo = GroupNo;
    members->SaveCurrentKeys();
    members->RefreshKeepPosition();
}

void TfrmWorkGroupMgnt::DeleteWorkGroupClick()
{
    TKWQuery* groups = fmWorkGroup->queryInfo;
    if (!groups->Active() || groups->IsEmpty())
        return;
    // The number is taken once, up front, and serves both the check on approval steps and the
    // member condition.
    const QString number = groups->FieldByName(QStringLiteral("L_WORKGROUP_ID")).AsString().trimmed();
    QVariant used;
    // A group named in an approval flow with status '1' must stay. One such row is enough to
    // refuse, before the user is asked anything.
    SelectSqlValue(QStringLiteral("select count(*) from TInstructionApproveFlow a where a.L_APPROVE_WORKGROUP = :workgroup"
                                  " and a.C_STATUS = '1' "),
                   20, used, {{QStringLiteral("workgroup"), number.toLongLong()}});
    if (used.toInt() > 0) {
        ShowMessageBox(QStringLiteral("当前删除的工作组正在流程审批步骤使用，不允许删除。"), QStringLiteral("提示"));
        return;
    }
    if (!ShowYesNoBox(2, QStringLiteral("确认删除该工作组？"), QStringLiteral("提示")))
        return;

    // The members first, without questions; one that cannot go ends the deletion.
    TfmWorkGroupOperatorFrame* members = fmWorkGroupOperator;
    members->ConfirmDelete = false;
    const QString kept = members->OfficialCondition;
    // The member query is opened afresh for exactly this group, so the loop does not depend on
    // what the list happened to show. The earlier condition is kept aside and put back after the
    // loop.
    members->OfficialCondition = QStringLiteral("L_WORKGROUP_ID=") + number;
    members->queryInfo->Close();
    members->queryInfo->SetQueryName(QStringLiteral("WorkGroupOperatorQry"));
    members->queryInfo->SetQueryCondition(members->OfficialCondition);
    members->queryInfo->Open();
    bool membersGone = true;
    // It takes the first row each time rather than stepping on, because every deletion refreshes
    // the list and the next member moves to the front. With three members it runs three times; a
    // failure stops it, since the same row would otherwise come up again without end.
    while (members->queryInfo->Active() && !members->queryInfo->IsEmpty()) {
        members->queryInfo->First();
        if (!members->btnDeleteClick()) {
            membersGone = false;
            break;
        }
    }
    members->OfficialCondition = kept;
    members->RefreshKeepPosition();
    members->ConfirmDelete = true;
    if (!membersGone)
        return;

    QString message;
    // Reached only if no member deletion failed, so the group row goes last.
    if (fmWorkGroup->DeleteCurrent(message) != 0) {
        ShowErrorBox(message);
        return;
    }
    ShowMessageBox(QStringLiteral("删除成功。"), QStringLiteral("提示"));
    if (!SkipCache)
        RefreshSharedTable(QStringLiteral("TWORKGROUP"));
    fmWorkGroup->SaveCurrentKeys();
    fmWorkGroup->RefreshKeepPosition();
}

// ---- the group dialog ----

TfrmWorkGroupOpt::TfrmWorkGroupOpt(QWidget* parent) : TfrmBaseMgntOptTemplate(parent)
{
    setupUi();
    FormCreate();
    // The items must be loaded before an index can be chosen. The type is fixed at index 2 and
    // locked, so the user cannot choose another.
    bsWG_type->RefreshItems();
    bsWG_type->SetItemIndex(2);
    bsWG_type->SetEnabled(false);
    // Placeholder text; on adding, btnOkClick overwrites it with a number from the sequence.
    BcWG_no->SetValueText(QStringLiteral("自动生成"));
    BcWG_no->setEnabled(false);
}

void TfrmWorkGroupOpt::setupUi()
{
    setObjectName(QStringLiteral("frmWorkGroupOpt"));
    resize(420, 400);
    auto* form = new QFormLayout(pnlCtl);
    form->setContentsMargins(24, 12, 24, 12);
    const auto edit = [this](const char* name, const char* key, TKwEditKind kind) {
        auto* e = new TKwEdit(pnlCtl);
        e->setObjectName(QString::fromLatin1(name));
        e->SetKind(kind);
        SetHelpKeyword(e, QString::fromLatin1(key));
        return e;
    };
    // The lambda is generic so that it returns each picker with its own type, and the members can
    // be assigned without a cast. The help keyword of each input holds the name of its database
    // column.
    const auto picker = [this, form](auto* p, const char* name, const char* key, const QString& caption) {
        p->setObjectName(QString::fromLatin1(name));
        p->SetCaption(caption);
        SetHelpKeyword(p, QString::fromLatin1(key));
        p->setMinimumHeight(24);
        form->addRow(p);
        return p;
    };
    BcWG_no = edit("BcWG_no", "L_WORKGROUP_ID", TKwEditKind::keString);
    form->addRow(QStringLiteral("工作组序号"), BcWG_no);
    BcCompany_no = edit("BcCompany_no", "L_COMPANY_NO", TKwEditKind::keString);
    // Stands in until btnOkClick enters the login company's number for a new group.
    BcCompany_no->SetValueText(QStringLiteral("-1"));
    BcCompany_no->setEnabled(false);
    form->addRow(QStringLiteral("公司编号"), BcCompany_no);
    bsWG_type = picker(new TBcDictionary(pnlCtl), "bsWG_type", "C_WORKGROUP_TYPE", QStringLiteral("工作组类型"));
    bsWG_type->DictionaryNo = QStringLiteral("10056");
    bcFund_no = picker(new TBcFund(pnlCtl), "bcFund_no", "L_FUND_ID", QStringLiteral("账     户"));
    bcFund_no->RightLimit = TRightLimit::rlQuery;
    bcFund_no->OnRefresh = [](QObject* s) { PrependAll(s); };
    // FundChanged uses bcAsset, which is created just below, so the account picker must not be
    // given a value before that.
    bcFund_no->OnChange = [this](QObject*) { FundChanged(); };
    bcAsset = picker(new TBcAsset(pnlCtl), "bcAsset", "L_ASSET_ID", QStringLiteral("单     元"));
    bcAsset->RightLimit = TRightLimit::rlQuery;
    bcAsset->OnRefresh = [](QObject* s) { PrependAll(s); };
    BcCombi1 = picker(new TBcCombi(pnlCtl), "BcCombi1", "L_BASECOMBI_ID", QStringLiteral("组合编号"));
    BcCombi1->RightLimit = TRightLimit::rlOperate;
    // The extra entry is a bare "-1" without a caption, and btnOkClick falls back to the same
    // value when no portfolio is chosen.
    BcCombi1->OnRefresh = [](QObject* s) {
        auto* p = static_cast<TBaseControl*>(s);
        QStringList items = p->Items();
        items.prepend(QStringLiteral("-1"));
        p->SetItems(items);
    };
    BcWG_name = edit("BcWG_name", "VC_WORKGROUP_NAME", TKwEditKind::keString);
    BcWG_name->SetMaxLength(32);
    // The same check runs when the field is validated and again on OK, so an untouched empty name
    // is refused too.
    BcWG_name->OnValidate = [this](QObject*, bool& Accept) { Accept = CheckName(); };
    form->addRow(QStringLiteral("工作组名称:"), BcWG_name);
}

void TfrmWorkGroupOpt::FundChanged()
{
    const QString fund = bcFund_no->GetValue();
    if (fund.isEmpty())
        return;
    // The units offered depend on the account, so the limit is set before the items are loaded.
    // Index 0 is the "全部" entry that PrependAll adds, which replaces a unit chosen under the
    // previous account.
    bcAsset->FundIds = fund;
    bcAsset->RefreshItems();
    bcAsset->SetItemIndex(0);
}

bool TfrmWorkGroupOpt::InitDialog(TKwDataSet* DataSet)
{
    const bool one = TfrmBaseMgntOptTemplate::InitDialog(DataSet);
    // Applied after the template's own initialisation, so that these values win for a new group.
    // The type is locked again in every mode, while an edited group keeps its stored type.
    if (Mode == 1) {
        bsWG_type->SetItemIndex(2);
        BcWG_no->SetValueText(QStringLiteral("自动生成"));
    }
    bsWG_type->SetEnabled(false);
    return one;
}

bool TfrmWorkGroupOpt::CheckName()
{
    // A name of blanks alone counts as empty; it is cleared and the field gets the focus again.
    if (!BcWG_name->GetValueText().trimmed().isEmpty())
        return true;
    ShowMessageBox(QStringLiteral("工作组名称不能为空。"), QStringLiteral("提示"));
    BcWG_name->SetValueText(QString());
    TrySetFocus(BcWG_name);
    return false;
}

void TfrmWorkGroupOpt::btnOkClick()
{
    if (!CheckName())
        return;
    // For type "1" an empty account or unit falls back to "全部" without a message. Any other type
    // needs an explicit account, and just the portfolio has a default, -1.
    if (bsWG_type->GetValue() == QLatin1String("1")) {
        if (bcFund_no->GetValue().isEmpty())
            bcFund_no->SetItemIndex(0);
        if (bcAsset->GetValue().isEmpty())
            bcAsset->SetItemIndex(0);
    } else {
        if (bcFund_no->GetValue().isEmpty()) {
            ShowMessageBox(QStringLiteral("请选择账户"), QStringLiteral("提示"));
            return;
        }
        if (BcCombi1->GetValue().isEmpty())
            BcCombi1->SetValue(QStringLiteral("-1"));
    }
    // The number is drawn after the checks above have passed, so refused input does not use one
    // up. If the sequence gives 57, that becomes the new group's L_WORKGROUP_ID; editing leaves
    // the stored number and company alone.
    if (Mode == 1) {
        QVariant next;
        SelectSqlValue(QStringLiteral("SELECT seqworkgroupno.nextval from dual"), 20, next);
        BcWG_no->SetValueText(next.toString());
        BcCompany_no->SetValueText(QString::number(LoginCompanyNo()));
    }
    TfrmBaseMgntOptTemplate::btnOkClick();
}

int ShowWorkGroupDialog(const QString& QueryName, const QString& TableName, TKeyFields& Keys, int Mode, TKWQuery* DataSet)
{
    if (g_groupDialogOpen)
        return 0;
    g_groupDialogOpen = true;
    // The destructor clears the flag on every way out, an exception included. Being declared
    // before the dialog it is destroyed after it, so the flag stays set until the dialog is gone.
    struct Closed {
        ~Closed() { g_groupDialogOpen = false; }
    } closed;
    TfrmWorkGroupOpt dialog;
    QString title, detail;
    // 3 edits, 5 is the check step, and any other mode adds. The branches set texts only; the mode
    // itself goes on to ShowOperate.
    switch (Mode) {
    case 3:
        dialog.SetCaption(QStringLiteral("修改"));
        title = QStringLiteral("修改工作组信息");
        detail = QStringLiteral("修改工作组的详细信息");
        break;
    case 5:
        dialog.SetCaption(QStringLiteral("复核"));
        title = QStringLiteral("复核工作组信息");
        detail = QStringLiteral("复核工作组的详细信息");
        break;
    default:
        dialog.SetCaption(QStringLiteral("新增"));
        title = QStringLiteral("新增工作组信息");
        detail = QStringLiteral("新增工作组的详细信息");
        break;
    }
    dialog.lblTitle->setText(title);
    dialog.lblTitleDetail->setText(detail);
    if (Mode == 3)
        TrySetFocus(dialog.BcWG_name);
    // Turns the template's success flag into the convention of the callers, where 0 means done.
    return dialog.ShowOperate(QueryName, TableName, Mode, DataSet, Keys) ? 0 : -1;
}

// ---- the member dialog ----

TfrmWorkGroupOperatorOpt::TfrmWorkGroupOperatorOpt(QWidget* parent) : TfrmBaseMgntOptTemplate(parent)
{
    setupUi();
    FormCreate();
    // Both dates start at the server's time rather than the workstation's, and unticked, so the
    // order check in btnOkClick passes them over until the user ticks both.
    const QDateTime now = ServerNow();
    for (TKwDateTimePicker* p : {dtpBeginDate, dtpEndDate}) {
        p->setDateTime(now);
        p->SetChecked(false);
    }
    BcOperator1->RefreshItems();
}

void TfrmWorkGroupOperatorOpt::setupUi()
{
    setObjectName(QStringLiteral("frmWorkGroupOperatorOpt"));
    resize(420, 320);
    auto* form = new QFormLayout(pnlCtl);
    form->setContentsMargins(24, 12, 24, 12);
    BcOperator1 = new TBcOperator(pnlCtl);
    BcOperator1->setObjectName(QStringLiteral("BcOperator1"));
    BcOperator1->SetCaption(QStringLiteral("操 作 员"));
    BcOperator1->AllowEmpty = false;
    BcOperator1->setMinimumHeight(24);
    SetHelpKeyword(BcOperator1, QStringLiteral("L_OPERATOR_NO"));
    // OperatorChanged uses the two date pickers created below, so the operator picker must not
    // change before they exist.
    BcOperator1->OnChange = [this](QObject*) { OperatorChanged(); };
    form->addRow(BcOperator1);
    dtpBeginDate = AddTickedDatePicker(pnlCtl, form, "dtpBeginDate", QStringLiteral("L_BEGIN_DATE"),
                                       QStringLiteral("生效日期:"));
    dtpEndDate = AddTickedDatePicker(pnlCtl, form, "dtpEndDate", QStringLiteral("L_END_DATE"), QStringLiteral("失效日期:"));
    edtWorkGroupId = new TKwEdit(pnlCtl);
    edtWorkGroupId->setObjectName(QStringLiteral("edtWorkGroupId"));
    edtWorkGroupId->SetKind(TKwEditKind::keString);
    // Never typed in: for a new member InitDialog fills it from GroupNo.
    edtWorkGroupId->setEnabled(false);
    SetHelpKeyword(edtWorkGroupId, QStringLiteral("L_WORKGROUP_ID"));
    form->addRow(QStringLiteral("工作组ID:"), edtWorkGroupId);
}

// The dates belong to an operator, so they can be edited only while one is chosen.
void TfrmWorkGroupOperatorOpt::OperatorChanged()
{
    const bool chosen = !BcOperator1->GetValue().isEmpty();
    dtpBeginDate->setEnabled(chosen);
    dtpEndDate->setEnabled(chosen);
}

bool TfrmWorkGroupOperatorOpt::InitDialog(TKwDataSet* DataSet)
{
    const bool one = TfrmBaseMgntOptTemplate::InitDialog(DataSet);
    dtpBeginDate->setEnabled(true);
    dtpEndDate->setEnabled(true);
    // The remaining steps prepare the choice for a new member; in other modes the operator is
    // already given by the row.
    if (Mode != 1)
        return one;
    edtWorkGroupId->SetValueText(QString::number(GroupNo));
    // Only operators not yet members who may enter on behalf of others on an account of the
    // company; keys compare whole, so 1 is not 11.
    const QSet<QString> members = FirstColumn(
        QStringLiteral("SELECT T.l_operator_no FROM topworkgroup T WHERE T.l_Workgroup_Id =") + QString::number(GroupNo));
    // The digit '4' is the right the list shows as "替人下达". DISTINCT is needed because an operator
    // may hold it on several accounts.
    const QSet<QString> entitled = FirstColumn(
        QStringLiteral("SELECT DISTINCT t.l_operator_no FROM topfundright t, tfundinfo f where t.l_fund_id = f.l_fund_id "
                       "and f.l_company_no = ") +
        QString::number(LoginCompanyNo()) + QStringLiteral(" and instr(t.vc_rights,'4')>0 "));
    QStringList kept;
    for (const QString& item : BcOperator1->Items()) {
        // An item starts with the operator number, followed by '|', so "12|name" gives "12". With
        // 1, 11 and 12 offered, 1 a member, and 1 and 11 entitled, only 11 is kept.
        const QString key = item.section(QLatin1Char('|'), 0, 0).trimmed();
        if (!members.contains(key) && entitled.contains(key))
            kept << item;
    }
    BcOperator1->SetItems(kept);
    // With nobody left to add, the dates are locked, and btnOkClick refuses because no operator is
    // chosen.
    if (kept.isEmpty()) {
        dtpBeginDate->setEnabled(false);
        dtpEndDate->setEnabled(false);
    } else {
        BcOperator1->SetItemIndex(0);
    }
    return one;
}

void TfrmWorkGroupOperatorOpt::btnOkClick()
{
    if (BcOperator1->GetValue().isEmpty()) {
        ShowMessageBox(QStringLiteral("操作员不能为空。"), QStringLiteral("提示"));
        TrySetFocus(BcOperator1);
        return;
    }
    // Order matters only if both dates are ticked. Whole days are compared, without the time, so a
    // membership that begins and ends on the same day is accepted.
    if (dtpBeginDate->Checked() && dtpEndDate->Checked() && dtpBeginDate->date() > dtpEndDate->date()) {
        ShowMessageBox(QStringLiteral("生效日期不能大于失效日期。"), QStringLiteral("提示"));
        return;
    }
    TfrmBaseMgntOptTemplate::btnOkClick();
}

int ShowWorkGroupOperatorDialog(const QString& QueryName, const QString& TableName, TKeyFields& Keys, int GroupNo, int Mode,
                                TKWQuery* DataSet)
{
    if (g_memberDialogOpen)
        return 0;
    g_memberDialogOpen = true;
    // Same guard as in ShowWorkGroupDialog: the flag falls after the dialog is destroyed, on any
    // way out.
    struct Closed {
        ~Closed() { g_memberDialogOpen = false; }
    } closed;
    TfrmWorkGroupOperatorOpt dialog;
    QString title, detail;
    switch (Mode) {
    case 3:
        dialog.SetCaption(QStringLiteral("修改"));
        title = QStringLiteral("修改工作组操作员信息");
        detail = QStringLiteral("修改工作组操作员的详细信息");
        // The operator is part of the row's key, so an edit may change the dates but not the
        // person.
        dialog.BcOperator1->SetEnabled(false);
        break;
    case 5:
        dialog.SetCaption(QStringLiteral("复核"));
        title = QStringLiteral("复核工作组操作员信息");
        detail = QStringLiteral("复核工作组操作员的详细信息");
        break;
    default:
        dialog.SetCaption(QStringLiteral("新增"));
        title = QStringLiteral("新增工作组操作员信息");
        detail = QStringLiteral("新增工作组操作员的详细信息");
        // Must be set before ShowOperate, because InitDialog builds the operator choice and the
        // group field from it when adding.
        dialog.GroupNo = GroupNo;
        break;
    }
    dialog.lblTitle->setText(title);
    dialog.lblTitleDetail->setText(detail);
    return dialog.ShowOperate(QueryName, TableName, Mode, DataSet, Keys) ? 0 : -1;
}

}  // namespace instructions
