/*
 * Edits counterparty groups and their members in a window of two lists, with a dialog for each.
 * Loading or scrolling the group list passes the current group's number to the member list, which
 * queries again when that number changes. Both edit dialogs share a tick grid: OpenMemberGrid
 * marks the present members, the user changes ticks, and CollectMemberChanges compares them with
 * the members stored at the moment of OK. SaveMemberChanges sends the differences as one packet.
 * The group dialog writes the group first and its members after; the member dialog writes members
 * alone.
 */
#include "bank/inquiry/traderivalgroup.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/recordcall.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/templates/templatepublic.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <cstdlib>
#include <cstring>

namespace bank {

namespace {

// Time limit for the member packet, which has a row for each changed tick and so can be large
// after ticking a whole list.
constexpr int kMemberCallTimeOut = 3600000;

// True while ShowTradeRivalGroupOpt has its dialog up; the member dialog neither reads nor sets
// it.
bool g_groupDialogOpen = false;

// The names must match the select in OpenMemberGrid, where ischeck is a computed column.
const TDataGridColumn kMemberColumns[] = {
    {"ischeck", kwfield::ftString, 0, "选择", "", 0, true, 0, {}, TColumnNames::None, true},
    {"l_rival_id", kwfield::ftString, 0, "交易对手序号"},
    {"l_bank_id", kwfield::ftString, 0, "银行间ID"},
    {"vc_name", kwfield::ftString, 0, "交易对手名称"},
    {"vc_market_types", kwfield::ftString, 0, "业务类型"},
    {"c_rival_type", kwfield::ftString, 0, "对手类型"},
    {"c_inside_appraise", kwfield::ftString, 0, "内部评级"},
    {"c_outer_appraise", kwfield::ftString, 0, "外部评级"},
    {"c_appraise", kwfield::ftString, 0, "综合评级"},
    {"c_trade_class", kwfield::ftString, 0, "对手分类"},
};

// Shows the columns named in Titles and hides the others. Field names are lowered before the
// comparison, so Titles must be in lower case: "L_GROUP_ID" there would match nothing and leave
// its column hidden.
void TitleList(TKwDataSetModel* Model, QTableView* Grid, std::initializer_list<std::pair<const char*, const char*>> Titles)
{
    TKwDataSet* ds = Model->DataSet();
    if (!ds->Active())
        return;
    for (int i = 0; i < ds->FieldCount(); ++i) {
        const QString name = ds->Fields(i).FieldName().toLower();
        bool shown = false;
        for (const auto& [field, title] : Titles)
            if (name == QLatin1String(field)) {
                Model->setHeaderData(i, Qt::Horizontal, QString::fromUtf8(title));
                shown = true;
            }
        Grid->setColumnHidden(i, !shown);
    }
}

// A MaxLength of 0 sets no limit. Key is a bare field name in the edit dialogs and ends in "|>" in
// the condition dialog.
TKwEdit* Edit(QWidget* Parent, const char* Name, const char* Key, int MaxLength)
{
    auto* e = new TKwEdit(Parent);
    e->setObjectName(QString::fromLatin1(Name));
    e->SetKind(TKwEditKind::keString);
    if (MaxLength > 0)
        e->SetMaxLength(MaxLength);
    SetHelpKeyword(e, QString::fromLatin1(Key));
    return e;
}

void Captions(TfrmBaseMgntOptTemplate& Dialog, int Mode)
{
    const char* const texts[3][3] = {{"新增", "新增交易对手分类信息", "新增交易对手分类详细信息"},
                                     {"修改", "修改交易对手分类信息", "修改交易对手分类详细信息"},
                                     {"复核", "复核交易对手分类信息", "复核交易对手分类的详细信息"}};
    // Mode 3 takes the second row of texts and 5 the third; other modes, 1 included, take the
    // first.
    const int i = Mode == 3 ? 1 : Mode == 5 ? 2 : 0;
    Dialog.SetCaption(QString::fromUtf8(texts[i][0]));
    Dialog.lblTitle->setText(QString::fromUtf8(texts[i][1]));
    Dialog.lblTitleDetail->setText(QString::fromUtf8(texts[i][2]));
}

// Record values travel as quoted SQL literals: 12 becomes '12' with its quotes.
QString Literal(int Value)
{
    return QLatin1Char('\'') + QString::number(Value) + QLatin1Char('\'');
}

}  // namespace

// ---- member changes ----

std::vector<TMemberChange> CollectMemberChanges(const QSet<int>& Stored, TKwDataSet* Grid)
{
    // A marked row missing from Stored becomes "1" (add), an unmarked row found in it "2"
    // (delete), and rows that agree give nothing. With Stored {1, 2, 11}, 2 unticked and 12
    // ticked, the result is {"2", 2}, {"1", 12}. A closed grid yields no changes, so it is not
    // taken for one with the ticks cleared.
    std::vector<TMemberChange> out;
    if (!Grid->Active())
        return out;
    const int id = FieldIndex(Grid, QStringLiteral("L_RIVAL_ID")), tick = TickColumn(Grid);
    // Walks the grid and not Stored, so a stored member without a grid row is left alone rather
    // than deleted.
    for (int r = 0; r < Grid->RecordCount(); ++r) {
        const int rival = Grid->TextAt(r, id).trimmed().toInt();
        const bool marked = Grid->TextAt(r, tick).trimmed() == QLatin1String("1");
        if (marked && !Stored.contains(rival))
            out.push_back({QStringLiteral("1"), rival});
        else if (!marked && Stored.contains(rival))
            out.push_back({QStringLiteral("2"), rival});
    }
    return out;
}

// The join limits members to the login company, as OpenMemberGrid limits its rows, so both sides
// of the comparison cover the same counterparties.
QSet<int> StoredMembers(int GroupId)
{
    TKwDataSet q;
    q.SetSQLText(QStringLiteral("select a.l_rival_id from ttraderival a, TTRADERIVALGROUPDETAIL b "
                                "where a.l_rival_id = b.l_rival_id and a.l_company_no = :company and b.L_GROUP_ID = :grp"));
    q.ParamByName(QStringLiteral("company")).Value = LoginCompanyNo();
    q.ParamByName(QStringLiteral("grp")).Value = GroupId;
    q.Open();
    QSet<int> out;
    for (q.First(); !q.Eof(); q.Next())
        out.insert(int(q.Fields(0).AsInteger()));
    return out;
}

// Returns 0 on success, otherwise the code of the call. An empty list also returns 0, with no call
// made and Message left as it was.
int SaveMemberChanges(int GroupId, const std::vector<TMemberChange>& Changes, QString& Message)
{
    if (Changes.empty())
        return 0;
    TBiz2Packer packer;
    packer.BeginPack();
    for (const char* f : {"tablename", "opttype", "L_GROUP_ID", "L_RIVAL_ID"})
        packer.AddStrField(f, 50);
    for (size_t i = 0; i < Changes.size(); ++i) {
        // PostRow stands between rows: three changes need two calls, and EndPack closes the last
        // row.
        if (i > 0)
            packer.PostRow();
        packer.FindField("tablename")->SetValue(QStringLiteral("TTRADERIVALGROUPDETAIL"));
        packer.FindField("opttype")->SetValue(Changes[i].OptType);
        packer.FindField("L_GROUP_ID")->SetValue(Literal(GroupId));
        packer.FindField("L_RIVAL_ID")->SetValue(Literal(Changes[i].RivalId));
    }
    packer.EndPack();
    TBiz2Unpacker reply;
    return CallRecordService(QStringLiteral("svc_bdupdate"), packer, reply, Message, kMemberCallTimeOut);
}

// Lists the company's counterparties, members or not, with ISCHECK "1" for those in GroupId. The
// group condition must stay in the join: in the where clause it would drop non-members, and nobody
// could be added. A group without members gives "0" throughout. The ordering also fixes the order
// of the collected changes.
void OpenMemberGrid(TKWQuery* Grid, int GroupId, bool Distinct)
{
    Grid->Close();
    Grid->SetSQLText(QStringLiteral("select ") + (Distinct ? QStringLiteral("distinct ") : QString()) +
                     QStringLiteral("case when d.l_rival_id is null then '0' else '1' end ISCHECK, r.l_rival_id, "
                                    "r.l_bank_id, r.vc_name, r.vc_market_types, r.c_rival_type, r.c_inside_appraise, "
                                    "r.c_outer_appraise, r.c_appraise, r.c_trade_class from ttraderival r "
                                    "left join ttraderivalgroupdetail d on d.l_rival_id = r.l_rival_id and "
                                    "d.l_group_id = :grp where r.l_company_no = :company order by r.l_rival_id"));
    Grid->ParamByName(QStringLiteral("grp")).Value = GroupId;
    Grid->ParamByName(QStringLiteral("company")).Value = LoginCompanyNo();
    Grid->Open();
}

// ---- the group list ----

TfrmTradeRivalGroupFrame::TfrmTradeRivalGroupFrame(QWidget* Parent) : TfmBaseMgntTemplateFrame(Parent)
{
    setObjectName(QStringLiteral("frmTradeRivalGroupFrame"));
    SetCaption(QStringLiteral("交易对手分类"));
    FormCreate();
}

void TfrmTradeRivalGroupFrame::InitTemplate()
{
    TfmBaseMgntTemplateFrame::InitTemplate();
    QueryName = QStringLiteral("TradeRivalGroup001");
    TableName = QStringLiteral("TTradeRivalGroup");
    SetFormFunctions(ShowTradeRivalGroupQry, ShowTradeRivalGroupOpt);
}

void TfrmTradeRivalGroupFrame::InitControls()
{
    TfmBaseMgntTemplateFrame::InitControls();
    AddKeyField(QStringLiteral("l_group_id"));
}

// The base finishes first, so the titles meet an open dataset. OnLoaded comes last and is tested
// because the window sets it only after the frame is built.
void TfrmTradeRivalGroupFrame::EndBusy()
{
    TfmBaseMgntTemplateFrame::EndBusy();
    TitleList(
        dsInfo, dbgridEhInfo,
        {{"l_group_id", "分类序号"}, {"vc_group_no", "分类编号"}, {"vc_group_name", "分类名称"}, {"vc_remark", "备注"}});
    if (OnLoaded)
        OnLoaded();
}

// ---- the member list ----

TfrmTradeRivalGroupDetailFrame::TfrmTradeRivalGroupDetailFrame(QWidget* Parent) : TfmBaseMgntTemplateFrame(Parent)
{
    setObjectName(QStringLiteral("frmTradeRivalGroupDetailFrame"));
    SetCaption(QStringLiteral("交易对手分类明细设置"));
    FormCreate();
    // Its bar is hidden: activating a member (a double click, or Return on it) is the one way
    // to its dialog.
    disconnect(dbgridEhInfo, &QAbstractItemView::doubleClicked, nullptr, nullptr);
    // KwError is caught here because an exception must not leave through Qt's signal delivery.
    connect(dbgridEhInfo, &QAbstractItemView::activated, this, [this] {
        try {
            btnUpdateClick();
        } catch (const KwError& e) {
            ShowErrorBox(e.message());
        }
    });
}

void TfrmTradeRivalGroupDetailFrame::InitTemplate()
{
    QueryName = QStringLiteral("TradeRivalGroupDetail001");
    TableName = QStringLiteral("TTradeRivalGroupDetail");
    // No edit function is passed: ShowTradeRivalGroupDetailOpt also needs the group number, so the
    // two button methods call it themselves.
    SetFormFunctions(ShowTradeRivalGroupDetailQry, nullptr);
}

void TfrmTradeRivalGroupDetailFrame::InitControls()
{
    TfmBaseMgntTemplateFrame::InitControls();
    // One counterparty can be in several groups, so a member row is identified by both numbers
    // together.
    AddKeyField(QStringLiteral("l_group_id"));
    AddKeyField(QStringLiteral("l_rival_id"));
}

void TfrmTradeRivalGroupDetailFrame::EndBusy()
{
    TfmBaseMgntTemplateFrame::EndBusy();
    TitleList(dsInfo, dbgridEhInfo,
              {{"l_group_id", "分类序号"}, {"l_rival_id", "交易对手序号"}, {"vc_all_name", "交易对手名称"}});
}

void TfrmTradeRivalGroupDetailFrame::showEvent(QShowEvent* Event)
{
    TfmBaseMgntTemplateFrame::showEvent(Event);
    // Hidden after the base has handled the event, and again on each show, so the base cannot
    // leave it visible.
    pnlBtn->hide();
}

// An unchanged number returns before any query, so this cannot be used to force a reload;
// RefreshKeepPosition does that.
void TfrmTradeRivalGroupDetailFrame::SetRivalGroupId(int Value)
{
    if (Value == groupId_)
        return;
    groupId_ = Value;
    OfficialCondition = QStringLiteral("L_GROUP_ID=") + QString::number(Value);
    // The condition must be in place before the refresh that runs on it; for group 2 it is
    // L_GROUP_ID=2.
    queryInfo->SetQueryCondition(OfficialCondition);
    RefreshKeepPosition();
}

// Works on the group last set by SetRivalGroupId and needs no current member row, so it can fill
// an empty group.
void TfrmTradeRivalGroupDetailFrame::btnAddClick()
{
    SaveCurrentKeys();
    const int answer = ShowTradeRivalGroupDetailOpt(QueryName, TableName, SavedKeyFields, groupId_, 1, queryInfo);
    RestoreSavedKeys();
    if (answer == 0)
        RefreshKeepPosition();
}

void TfrmTradeRivalGroupDetailFrame::btnUpdateClick()
{
    SaveCurrentKeys();
    if (!queryInfo->Active() || queryInfo->IsEmpty())
        return;
    if (ShowTradeRivalGroupDetailOpt(QueryName, TableName, SavedKeyFields, groupId_, 3, queryInfo) == 0)
        RefreshKeepPosition();
}

// ---- the window ----

TfrmTradeRivalGroupMgntFrame::TfrmTradeRivalGroupMgntFrame(QWidget* Parent) : TKwForm(Parent)
{
    setObjectName(QStringLiteral("frmTradeRivalGroupMgntFrame"));
    SetCaption(QStringLiteral("交易对手分类"));
    resize(960, 640);
    auto* box = new QVBoxLayout(Client());
    box->setContentsMargins(0, 0, 0, 0);
    pane = new TRivalSplitPane(Client());
    box->addWidget(pane);
    fmGroup = new TfrmTradeRivalGroupFrame(this);
    fmDetail = new TfrmTradeRivalGroupDetailFrame(this);
    EmbedFormInTab(fmGroup, pane->pnlTop);
    EmbedFormInTab(fmDetail, pane->pnlClient);
    fmDetail->SetRivalGroupId(0);
    // Moving the current row is ignored while a query runs, so the end of a load needs its own
    // route, OnLoaded, to pass on the group that is then current.
    connect(fmGroup->queryInfo, &TKwDataSet::CurrentChanged, this, [this] { GroupListScrolled(); });
    fmGroup->OnLoaded = [this] { GroupListChanged(); };
}

void TfrmTradeRivalGroupMgntFrame::showEvent(QShowEvent* Event)
{
    TKwForm::showEvent(Event);
    // Spontaneous events come from the window system, for instance on restoring a minimised
    // window, and must not load the list. The flag is set before the refresh, so a failed load is
    // not repeated at the next show.
    if (shown_ || Event->spontaneous())
        return;
    shown_ = true;
    try {
        fmGroup->RefreshKeepPosition();
    } catch (const KwError& e) {
        ShowErrorBox(e.message());
    }
}

void TfrmTradeRivalGroupMgntFrame::GroupListChanged()
{
    TKWQuery* groups = fmGroup->queryInfo;
    if (!groups->Active())
        return;
    // An empty group list gives 0 instead of reading a field without a row, which takes the member
    // list off the previous group.
    fmDetail->SetRivalGroupId(groups->IsEmpty() ? 0 : int(groups->FieldByName(QStringLiteral("L_GROUP_ID")).AsInteger()));
}

void TfrmTradeRivalGroupMgntFrame::GroupListScrolled()
{
    if (fmGroup->QueryIdle)
        GroupListChanged();
}

// ---- the condition dialogs ----

TfrmTradeRivalGroupQry::TfrmTradeRivalGroupQry(QWidget* Parent) : TfrmBaseMgntQryTemplate(Parent)
{
    setObjectName(QStringLiteral("frmTradeRivalGroupQry"));
    SetCaption(QStringLiteral("交易对手分类查询"));
    resize(420, 260);
    lblTitle->setText(QStringLiteral("交易对手分类查询"));
    lblTitleDetail->setText(QStringLiteral("交易对手分类查询条件"));
    auto* form = new QFormLayout(pnlCtl);
    form->setContentsMargins(16, 8, 16, 8);
    bcdtGroupNo = Edit(pnlCtl, "bcdtGroupNo", "VC_GROUP_NO|>", 8);
    form->addRow(QStringLiteral("分类编号"), bcdtGroupNo);
    bcdtGroupName = Edit(pnlCtl, "bcdtGroupName", "VC_GROUP_NAME|>", 40);
    form->addRow(QStringLiteral("分类名称"), bcdtGroupName);
    FormCreate();
}

int ShowTradeRivalGroupQry(const QString& Unused, TConditionPacket& Rows, int PageKind)
{
    TfrmTradeRivalGroupQry dialog;
    // Turns the form's 1 for confirmed into the 0 the frames expect, and other answers into -1.
    return ShowQueryConditionForm(&dialog, Unused, Rows, PageKind) == 1 ? 0 : -1;
}

int ShowTradeRivalGroupDetailQry(const QString& Unused, TConditionPacket& Rows, int PageKind)
{
    TfrmTradeRivalGroupQry dialog;
    return ShowQueryConditionForm(&dialog, Unused, Rows, PageKind) == 1 ? 0 : -1;
}

// ---- the group dialogs ----

TfrmTradeRivalGroupBaseOpt::TfrmTradeRivalGroupBaseOpt(bool Required, QWidget* Parent) : TfrmBaseMgntOptTemplate(Parent)
{
    // Required is true for the group dialog, which writes number and name, and false for the
    // member dialog, which does not. Derived constructors add their check boxes to checks_ and
    // then call FormCreate, so it is not called here.
    resize(820, 560);
    auto* outer = new QVBoxLayout(pnlCtl);
    outer->setContentsMargins(8, 4, 8, 4);
    auto* form = new QFormLayout;
    outer->addLayout(form);
    bcdtGroupId = Edit(pnlCtl, "bcdtGroupId", "L_GROUP_ID", 0);
    bcdtGroupId->setEnabled(false);
    form->addRow(QStringLiteral("分类序号"), bcdtGroupId);
    bcdtGroupNo = Edit(pnlCtl, "bcdtGroupNo", "VC_GROUP_NO", 8);
    bcdtGroupNo->AllowEmpty = !Required;
    form->addRow(QStringLiteral("分类编号"), bcdtGroupNo);
    bcdtGroupName = Edit(pnlCtl, "bcdtGroupName", "VC_GROUP_NAME", 40);
    bcdtGroupName->AllowEmpty = !Required;
    form->addRow(QStringLiteral("分类名称"), bcdtGroupName);
    bcdtRemark = Edit(pnlCtl, "bcdtRemark", "VC_REMARK", 500);
    form->addRow(QStringLiteral("备注"), bcdtRemark);
    // Not shown to the user; btnOkClick fills it with the login company before saving.
    bcdtL_COMPANY_NO = Edit(pnlCtl, "bcdtL_COMPANY_NO", "L_COMPANY_NO", 0);
    bcdtL_COMPANY_NO->hide();

    pnlRival = new TPanel(pnlCtl);
    pnlRival->setObjectName(QStringLiteral("pnlRival"));
    auto* grid = new QVBoxLayout(pnlRival);
    grid->setContentsMargins(0, 0, 0, 0);
    checks_ = new QHBoxLayout;
    grid->addLayout(checks_);
    kwqryRival = new TKWQuery(this);
    kwqryRival->setObjectName(QStringLiteral("kwqryRival"));
    dsRival = MakeRivalListModel(kwqryRival, this);
    dbgrdEhRival = MakeDataGrid(pnlRival, QStringLiteral("dbgrdEhRival"), {.model = dsRival, .rowHeader = true});
    InstallColumns(dbgrdEhRival, dsRival, kMemberColumns);
    // The first column's title does not sort.
    dbgrdEhRival->horizontalHeader()->setSectionsClickable(false);
    grid->addWidget(dbgrdEhRival, 1);
    outer->addWidget(pnlRival, 1);
    // A single click toggles in the tick column alone, so a row can be selected elsewhere without
    // changing it. Activating a row toggles it from any column.
    connect(dbgrdEhRival, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == TickColumn(kwqryRival))
            ToggleRow(index.row());
    });
    connect(dbgrdEhRival, &QTableView::activated, this, [this](const QModelIndex& index) { ToggleRow(index.row()); });
}

int TfrmTradeRivalGroupBaseOpt::GroupId() const
{
    // Text that is not a number gives 0, so a new group showing 自动生成 counts as group 0 until
    // btnOkClick puts in the drawn number.
    return bcdtGroupId->GetValueText().trimmed().toInt();
}

void TfrmTradeRivalGroupBaseOpt::ToggleRow(int Row)
{
    if (!kwqryRival->Active() || Row < 0 || Row >= kwqryRival->RecordCount())
        return;
    // View rows count from 0 and records from 1. A tick text other than "1" counts as unticked and
    // becomes "1".
    kwqryRival->SetRecNo(Row + 1);
    SetTick(kwqryRival, kwqryRival->FieldByName(QStringLiteral("ISCHECK")).AsString().trimmed() != QLatin1String("1"));
}

std::vector<TMemberChange> TfrmTradeRivalGroupBaseOpt::CollectMemberChanges()
{
    // Stored members are read now, not when the grid was opened. A newly drawn group number has
    // none, so its ticks all become additions.
    return bank::CollectMemberChanges(StoredMembers(GroupId()), kwqryRival);
}

TfrmTradeRivalGroupOpt::TfrmTradeRivalGroupOpt(QWidget* Parent) : TfrmTradeRivalGroupBaseOpt(true, Parent)
{
    setObjectName(QStringLiteral("frmTradeRivalGroupOpt"));
    chkAll = new QCheckBox(QStringLiteral("全选"), pnlRival);
    chkAll->setObjectName(QStringLiteral("chkAll"));
    chkReverse = new QCheckBox(QStringLiteral("反选"), pnlRival);
    chkReverse->setObjectName(QStringLiteral("chkReverse"));
    checks_->addWidget(chkAll);
    checks_->addWidget(chkReverse);
    checks_->addStretch();
    connect(chkAll, &QCheckBox::toggled, this, [this] { chkAllClick(); });
    connect(chkReverse, &QCheckBox::toggled, this, [this] { chkReverseClick(); });
    bcdtGroupId->SetValueText(QStringLiteral("自动生成"));
    FormCreate();
}

bool TfrmTradeRivalGroupOpt::InitDialog(TKwDataSet* DataSet)
{
    const bool one = TfrmBaseMgntOptTemplate::InitDialog(DataSet);
    const int group = Mode == 1 ? 0 : GroupId();
    if (Mode == 1)
        bcdtGroupId->SetValueText(QStringLiteral("自动生成"));
    OpenMemberGrid(kwqryRival, group, true);
    // The check boxes act from here on, once the grid they change has been opened.
    handlers_ = true;
    return one;
}

void TfrmTradeRivalGroupOpt::chkAllClick()
{
    if (!handlers_)
        return;
    // setChecked emits toggled at once, so the flag keeps chkReverseClick from running inside this
    // method. Unchecking the box by hand sets the rows to "0".
    handlers_ = false;
    if (chkAll->isChecked())
        chkReverse->setChecked(false);
    const QString v = chkAll->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    const int tick = TickColumn(kwqryRival);
    kwqryRival->ModifyRows([tick, v](int, TKwRowTexts& row) { row.Set(tick, v); });
    handlers_ = true;
}

void TfrmTradeRivalGroupOpt::chkReverseClick()
{
    if (!handlers_)
        return;
    // Each toggle flips the ticks, checking and unchecking alike: 1, 0, 0 becomes 0, 1, 1. Without
    // the flag, clearing chkAll on a fully ticked list would first set the rows to "0", and the
    // flip would tick them all again.
    handlers_ = false;
    if (chkReverse->isChecked())
        chkAll->setChecked(false);
    const int tick = TickColumn(kwqryRival);
    kwqryRival->ModifyRows([this, tick](int r, TKwRowTexts& row) {
        row.Set(tick,
                kwqryRival->TextAt(r, tick).trimmed() == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1"));
    });
    handlers_ = true;
}

// Prepares company, number and member changes before writing. A KwError or a name already in use
// returns at that stage, with the dialog still open and no row written.
void TfrmTradeRivalGroupOpt::btnOkClick()
{
    std::vector<TMemberChange> changes;
    try {
        bcdtL_COMPANY_NO->SetValueText(QString::number(LoginCompanyNo()));
        if (Mode == 1) {
            QVariant next;
            // Drawn by the back office: the groups this station reads are its company's only.
            SelectSqlValue(QStringLiteral("select SeqTradeRivalGroup.nextval from dual"), 20, next);
            // Must come before the name check and CollectMemberChanges, which both use GroupId().
            // Each press of OK draws again, so one stopped by the name check leaves a gap in the
            // numbers.
            bcdtGroupId->SetValueText(next.toString());
        }
        const QString name = bcdtGroupName->GetValueText().trimmed();
        // Leaving out the group's own number lets it be saved under an unchanged name.
        if (CountRows(QStringLiteral("select count(*) from ttraderivalgroup where vc_group_name = :p0 and "
                                     "l_group_id <> :p1"),
                      {name, GroupId()}) > 0) {
            ShowMessageBox(QStringLiteral("已存在分类名称为[") + name + QStringLiteral("]的分类！"), QStringLiteral("提示"));
            return;
        }
        changes = CollectMemberChanges();
    } catch (const KwError& e) {
        ShowMessageBox(e.message());
        return;
    }
    TfrmBaseMgntOptTemplate::btnOkClick();
    // Members follow only after the base has accepted the dialog; otherwise they could be sent for
    // a group that was not stored.
    if (result() != QDialog::Accepted)
        return;
    try {
        QString message;
        const int rc = SaveMemberChanges(GroupId(), changes, message);
        if (rc != 0)
            ShowMessageBox(QStringLiteral("错误:") + QString::number(rc), QStringLiteral("提示"));
    } catch (const KwError& e) {
        ShowMessageBox(e.message());
    }
}

int ShowTradeRivalGroupOpt(const QString& QueryName, const QString& TableName, TKeyFields& Keys, int Mode, TKWQuery* DataSet)
{
    // A second request while the dialog is open gets -1, the same answer as a cancel.
    if (g_groupDialogOpen)
        return -1;
    g_groupDialogOpen = true;
    // Clears the flag on return and on an exception alike. The dialog is declared later, so it is
    // destroyed before the flag is cleared.
    struct Closed {
        ~Closed() { g_groupDialogOpen = false; }
    } closed;
    TfrmTradeRivalGroupOpt dialog;
    Captions(dialog, Mode);
    return dialog.ShowOperate(QueryName, TableName, Mode, DataSet, Keys) ? 0 : -1;
}

TfrmTradeRivalGroupDetailOpt::TfrmTradeRivalGroupDetailOpt(QWidget* Parent) : TfrmTradeRivalGroupBaseOpt(false, Parent)
{
    setObjectName(QStringLiteral("frmTradeRivalGroupDetailOpt"));
    chkAdded = new QCheckBox(QStringLiteral("已添加对手"), pnlRival);
    chkAdded->setObjectName(QStringLiteral("chkAdded"));
    chkAll = new QCheckBox(QStringLiteral("全选"), pnlRival);
    chkAll->setObjectName(QStringLiteral("chkAll"));
    chkReverse = new QCheckBox(QStringLiteral("反选"), pnlRival);
    chkReverse->setObjectName(QStringLiteral("chkReverse"));
    for (QCheckBox* c : {chkAdded, chkAll, chkReverse})
        checks_->addWidget(c);
    checks_->addStretch();
    FormCreate();
}

bool TfrmTradeRivalGroupDetailOpt::InitDialog(TKwDataSet* DataSet)
{
    const bool one = TfrmBaseMgntOptTemplate::InitDialog(DataSet);
    OpenMemberGrid(kwqryRival, GroupId(), false);
    return one;
}

// Does not call the base's OK: only member differences are sent, so number, name and remark are
// not written from this dialog.
void TfrmTradeRivalGroupDetailOpt::btnOkClick()
{
    try {
        bcdtL_COMPANY_NO->SetValueText(QString::number(LoginCompanyNo()));
        QString message;
        const int rc = SaveMemberChanges(GroupId(), CollectMemberChanges(), message);
        if (rc != 0) {
            ShowMessageBox(QStringLiteral("错误:") + QString::number(rc), QStringLiteral("提示"));
        } else {
            // Membership decides whom a group template reaches, so the shared tables are refreshed
            // after a save. This also runs when there was nothing to change, as that returns 0
            // too.
            RefreshSharedTable(QStringLiteral("TTRADERIVAL"));
            RefreshSharedTable(QStringLiteral("TRIVALGROUPTEMPLATE"));
        }
    } catch (const KwError& e) {
        ShowMessageBox(e.message());
    }
    accept();
}

int ShowTradeRivalGroupDetailOpt(const QString& QueryName, const QString& TableName, TKeyFields& Keys, int GroupId, int Mode,
                                 TKWQuery* DataSet)
{
    TfrmTradeRivalGroupDetailOpt dialog;
    // Set before ShowOperate, because InitDialog opens the grid on GroupId() and btnOkClick saves
    // to that same number.
    if (Mode == 1 || Mode == 3)
        dialog.bcdtGroupId->SetValueText(QString::number(GroupId));
    Captions(dialog, Mode);
    return dialog.ShowOperate(QueryName, TableName, Mode, DataSet, Keys) ? 0 : -1;
}

}  // namespace bank
