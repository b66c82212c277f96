/*
 * Builds the notice maintenance window from a list frame, a query dialog and an edit dialog that
 * share one column table. The frame's constructor turns that table into the SQL and the fields of
 * two datasets, one over the notices and one over the requests joined with their review state. It
 * also hands the base frame two callbacks, which create a dialog for each call. The edit dialog
 * fills in defaults for a new notice and checks the input. The exported function at the end
 * creates the window that holds the frame.
 */
#include "bank/bankdesk/noticemgnt.h"

#include "bank/frame/toolbar.h"
#include "framework/data/common/exportdef.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/controls/kwmemo.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/formparamsetting.h"

#include <QFormLayout>
#include <QVBoxLayout>
#include <QVariant>

namespace bank {

namespace {

constexpr const char* kMenuNo = "9010";

struct Column {
    const char* name;
    const char* caption;
    bool text;
};
// The order matters: the first entry becomes the key field and the other nine the update fields.
// Both selects are built from these names, so a column added here must exist in tsysnotice and in
// tchecksysnotice.
const Column kColumns[] = {
    {"l_serial_no", "序号", false},      {"vc_title", "标题", true},          {"l_begin_date", "开始日期", false},
    {"l_begin_time", "开始时间", false}, {"l_end_date", "结束日期", false},   {"l_end_time", "结束时间", false},
    {"vc_content", "内容", true},        {"vc_operator_nos", "操作员", true}, {"c_allow_login", "允许登录", true},
    {"c_status", "状态", true},
};

// The help keyword ties a control to its column. The edit dialog passes the bare upper-case column
// name, the query dialog a column, an operator and a digit separated by bars. Captions are Chinese
// and need the UTF-8 conversion; names and keys are plain Latin.
template <typename T>
T* Add(QWidget* Parent, QFormLayout* Form, const char* Name, const char* Key, const char* Caption)
{
    auto* c = new T(Parent);
    c->setObjectName(QString::fromLatin1(Name));
    SetHelpKeyword(c, QString::fromLatin1(Key));
    Form->addRow(QString::fromUtf8(Caption), c);
    return c;
}

TKwDateTimePicker* AddPicker(QWidget* Parent, QFormLayout* Form, const char* Name, const char* Key, const char* Caption,
                             bool Time)
{
    auto* p = Add<TKwDateTimePicker>(Parent, Form, Name, Key, Caption);
    p->setDisplayFormat(Time ? QStringLiteral("HH:mm:ss") : QStringLiteral("yyyy-MM-dd"));
    if (!Time)
        p->setCalendarPopup(true);
    return p;
}

// A variant that was never filled converts to 0, so a query that yields no value counts as 0.
qint64 Scalar(const QString& Sql)
{
    QVariant v;
    SelectSqlValue(Sql, 20, v);
    return v.toLongLong();
}

}  // namespace

TfrmNoticeOpt::TfrmNoticeOpt(QWidget* Parent) : TfrmBaseMgntOptTemplateEx(Parent)
{
    setObjectName(QStringLiteral("frmNoticeOpt"));
    auto* form = new QFormLayout(pnlCtl);
    edtSerialNo = Add<TKwEdit>(pnlCtl, form, "edtSerialNo", "L_SERIAL_NO", "序号:");
    edtSerialNo->SetKind(TKwEditKind::keInteger);
    edtSerialNo->SetMin(1);
    edtTitle = Add<TKwEdit>(pnlCtl, form, "edtTitle", "VC_TITLE", "标题:");
    edtTitle->SetMaxLength(128);
    dtpBeginDate = AddPicker(pnlCtl, form, "dtpBeginDate", "L_BEGIN_DATE", "开始日期:", false);
    dtpBeginTime = AddPicker(pnlCtl, form, "dtpBeginTime", "L_BEGIN_TIME", "开始时间:", true);
    dtpEndDate = AddPicker(pnlCtl, form, "dtpEndDate", "L_END_DATE", "结束日期:", false);
    dtpEndTime = AddPicker(pnlCtl, form, "dtpEndTime", "L_END_TIME", "结束时间:", true);
    mmoContent = Add<TKwMemo>(pnlCtl, form, "mmoContent", "VC_CONTENT", "内容:");
    edtOperators = Add<TKwEdit>(pnlCtl, form, "edtOperators", "VC_OPERATOR_NOS", "操作员:");
    cboAllowLogin = Add<TKwComboBox>(pnlCtl, form, "cboAllowLogin", "C_ALLOW_LOGIN", "允许登录:");
    cboAllowLogin->addItems({QStringLiteral("1|允许"), QStringLiteral("0|不允许")});
    cboStatus = Add<TKwComboBox>(pnlCtl, form, "cboStatus", "C_STATUS", "状态:");
    cboStatus->addItems({QStringLiteral("1|正常"), QStringLiteral("0|注销")});
    // The labels are keyed in upper case, the same spelling as the keywords given to the controls
    // above.
    for (const Column& c : kColumns)
        FFieldLabels.insert(QString::fromLatin1(c.name).toUpper(), QString::fromUtf8(c.caption));
    resize(460, 520);
}

void TfrmNoticeOpt::InitEditControls()
{
    // A logout is its own request: the state is shown, never typed.
    cboStatus->setEnabled(false);
}

void TfrmNoticeOpt::PrepareAdd()
{
    // Only mode 1 gets the defaults; in any other mode the controls are left as they are.
    if (FMode != 1)
        return;
    // The next number past the notices and the requests waiting.
    const qint64 next = qMax(Scalar(QStringLiteral("select nvl(max(l_serial_no), 0) from tsysnotice")),
                             Scalar(QStringLiteral("select nvl(max(l_serial_no), 0) from tchecksysnotice"))) +
                        1;
    // With notices up to 12 and requests up to 14 the proposal is 15. With both tables empty nvl
    // gives 0 twice and the proposal is 1, the lowest number the field takes.
    edtSerialNo->SetValueText(QString::number(next));
    // The days follow the business date, not the computer's clock. For 20240301 the notice runs
    // from 2024-03-01 00:00:00 to 2024-03-31 23:59:59, so the first and last day are covered in
    // full.
    const QDate today = QDate::fromString(GetBusinessDateStr(), QStringLiteral("yyyyMMdd"));
    dtpBeginDate->setDate(today);
    dtpBeginTime->setTime(QTime(0, 0));
    dtpEndDate->setDate(today.addDays(30));
    dtpEndTime->setTime(QTime(23, 59, 59));
    edtOperators->SetValueText(QStringLiteral("-1"));
    cboAllowLogin->SetValue(QStringLiteral("1"));
    cboStatus->SetValue(QStringLiteral("1"));
}

// Returns 1 when the input is accepted and 0 at the first check that fails, so the user sees one
// message at a time.
int TfrmNoticeOpt::ValidateInput()
{
    // Returns 0 itself, so that a check can show its message, move the focus and refuse in one
    // statement.
    const auto refuse = [this](const QString& Text, QWidget* Control) {
        ShowMessageBox(Text, QStringLiteral("提示"));
        Control->setFocus();
        return 0;
    };
    if (edtSerialNo->GetValueText().trimmed().isEmpty() || edtSerialNo->GetAsInt64() <= 0)
        return refuse(QStringLiteral("请输入序号"), edtSerialNo);
    if (edtTitle->text().trimmed().isEmpty())
        return refuse(QStringLiteral("请输入标题"), edtTitle);
    // Day and time are compared as one moment: 09:00 to 08:00 on the same day is refused, 09:00 to
    // 08:00 of the next day passes, and so do two equal moments.
    if (QDateTime(dtpEndDate->date(), dtpEndTime->time()) < QDateTime(dtpBeginDate->date(), dtpBeginTime->time()))
        return refuse(QStringLiteral("结束时间不能早于开始时间"), dtpEndDate);
    if (edtOperators->text().trimmed().isEmpty())
        return refuse(QStringLiteral("请输入操作员"), edtOperators);
    return 1;
}

// In the keywords the last part is 1 for the columns marked as text in kColumns and 0 for the
// dates; keep the two in step.
TfrmNoticeQry::TfrmNoticeQry(QWidget* Parent) : TfrmBaseMgntQryTemplateEx(Parent)
{
    setObjectName(QStringLiteral("frmNoticeQry"));
    auto* form = new QFormLayout(pnlCtl);
    edtTitle = Add<TKwEdit>(pnlCtl, form, "edtTitle", "VC_TITLE|LIKE|1", "标题:");
    dtpBeginDate = AddPicker(pnlCtl, form, "dtpBeginDate", "L_BEGIN_DATE|>=|0", "开始日期从:", false);
    dtpBeginDate->SetShowCheckbox(true);
    dtpBeginDate->SetChecked(false);
    dtpEndDate = AddPicker(pnlCtl, form, "dtpEndDate", "L_END_DATE|<=|0", "结束日期到:", false);
    dtpEndDate->SetShowCheckbox(true);
    dtpEndDate->SetChecked(false);
    cboAllowLogin = Add<TKwComboBox>(pnlCtl, form, "cboAllowLogin", "C_ALLOW_LOGIN|=|1", "允许登录:");
    // The first entry has no code before its bar, so it stands for notices of either setting.
    cboAllowLogin->addItems({QStringLiteral("|全部"), QStringLiteral("1|允许"), QStringLiteral("0|不允许")});
    const QDate today = QDate::fromString(GetBusinessDateStr(), QStringLiteral("yyyyMMdd"));
    dtpBeginDate->setDate(today);
    dtpEndDate->setDate(today);
    resize(420, 300);
}

TfmNoticeMgnt::TfmNoticeMgnt(QWidget* Parent) : TfmBaseMgntTemplateFrameEx(Parent)
{
    setObjectName(QStringLiteral("fmNoticeMgnt"));
    FCheckEnabled = true;
    // A reference, so the assignments below write straight into the parser's own parameters.
    TSQLParam& t = SQLParser.SQLParam;
    t.TableName = QStringLiteral("tsysnotice");
    QStringList names;
    for (const Column& c : kColumns) {
        const QString name = QString::fromLatin1(c.name);
        t.AllFields.push_back({name, name.toUpper(), c.text});
        names << name;
    }
    t.KeyFields = {t.AllFields.front()};
    t.UpdateFields.assign(t.AllFields.begin() + 1, t.AllFields.end());
    // The state value 0 is the one the edit dialog lists as "注销".
    t.StateField = QStringLiteral("c_status");
    t.StateValue = QStringLiteral("0");
    // The condition 1 = 1 limits nothing; it gives the statement a where clause that further
    // conditions can join with "and".
    SQLParser.SetSQL({QStringLiteral("select ") + names.join(QLatin1Char(',')) +
                      QStringLiteral(" from tsysnotice where 1 = 1 order by l_serial_no")});
    for (const Column& c : kColumns)
        queryInfo->AddField(QString::fromLatin1(c.name).toUpper(), kwfield::ftString);
    // The select above does not name these two fields; AfterQuery gives them their headings as
    // operation type and review state.
    for (const char* f : {"VC_INPUT_FLAG", "VC_CHECK_FLAG"})
        queryInfo->AddField(QString::fromLatin1(f), kwfield::ftString);
    // The prefix "a." and the separator ",a." together qualify each column, giving
    // a.l_serial_no,a.vc_title and so on. The join on l_input_no puts a request's proposed values
    // beside its review state, and as both tables have that column it must be qualified.
    queryChkInfo->SetSQLText(QStringLiteral("select b.l_input_no, a.") + names.join(QStringLiteral(",a.")) +
                             QStringLiteral(", b.c_input_flag, b.c_check_flag, b.l_input_operator, b.l_input_date, "
                                            "b.l_check_operator "
                                            "from tchecksysnotice a, tcheck b where a.l_input_no = b.l_input_no"));
    queryChkInfo->AddField(QStringLiteral("L_INPUT_NO"), kwfield::ftString);
    for (const Column& c : kColumns)
        queryChkInfo->AddField(QString::fromLatin1(c.name).toUpper(), kwfield::ftString);
    for (const char* f : {"C_INPUT_FLAG", "C_CHECK_FLAG", "L_INPUT_OPERATOR", "L_INPUT_DATE", "L_CHECK_OPERATOR"})
        queryChkInfo->AddField(QString::fromLatin1(f), kwfield::ftString);
    btnExport->show();
    // Both callbacks capture this frame and must not be called after it is gone. Their dialogs
    // live on the stack for one call, so nothing typed carries over to the next, and window() is
    // asked at that moment for the current top-level parent.
    SetDialogFuncs(
        [this](QString& Condition, const TQueryDlgParams& Params, const TSQLParams& Tables) {
            TfrmNoticeQry dialog(window());
            return ShowMgntQueryDialog(&dialog, Condition, Params, Tables);
        },
        [this](QString& Key, const TEditDlgParams& Params, const TSQLParams& Tables, const TCheckOptions& Options,
               TMgntLogs& Logs) {
            TfrmNoticeOpt dialog(window());
            return ShowMgntEditDialog(&dialog, Key, Params, Tables, Options, Logs);
        });
}

// Field names are lowered before they are compared, because the datasets declare them in upper
// case while kColumns holds them in lower case.
void TfmNoticeMgnt::AfterQuery()
{
    // The models take captions once their datasets are open.
    for (auto [model, ds] : {std::pair<TKwDataSetModel*, TKwDataSet*>{DataSourceInfo, queryInfo},
                             std::pair<TKwDataSetModel*, TKwDataSet*>{DataSourceChkInfo, queryChkInfo}}) {
        // Either list may still be closed; it is passed over while the other gets its headings.
        if (!ds->Active())
            continue;
        for (int i = 0; i < ds->FieldCount(); ++i) {
            const QString name = ds->Fields(i).FieldName().toLower();
            QString caption;
            for (const Column& c : kColumns)
                if (name == QLatin1String(c.name))
                    caption = QString::fromUtf8(c.caption);
            // The notice list spells its flags with vc_, the request list with c_; both spellings
            // lead to the same heading.
            if (name == u"vc_input_flag" || name == u"c_input_flag")
                caption = QStringLiteral("操作类型");
            else if (name == u"vc_check_flag" || name == u"c_check_flag")
                caption = QStringLiteral("复核状态");
            else if (name == u"l_input_no")
                caption = QStringLiteral("申请号");
            else if (name == u"l_input_operator")
                caption = QStringLiteral("录入人");
            else if (name == u"l_input_date")
                caption = QStringLiteral("录入日期");
            else if (name == u"l_check_operator")
                caption = QStringLiteral("复核人");
            // A field with no caption here keeps the heading it has. The field's index serves as
            // the model's column number, so the two orders must agree.
            if (!caption.isEmpty())
                model->setHeaderData(i, Qt::Horizontal, caption);
        }
    }
}

void TfmNoticeMgnt::SetupFrame(const QString&)
{
    FRecordCaption = QStringLiteral("公告");
    FLayoutMenuOnRightClick = true;
    // The window passes no parameter: the menu's rights are the frame's own.
    QString rights;
    GetMenuRights(QString::fromLatin1(kMenuNo), rights);
    // Rights "1" allow operating only, "2" checking only, "12" both; an empty string allows
    // neither.
    FCanOperate = rights.contains(QLatin1Char('1'));
    FCanCheck = rights.contains(QLatin1Char('2'));
}

TfrmNoticeMgntDemo::TfrmNoticeMgntDemo(QWidget* Parent) : TfrmBaseMgntTemplateEx(Parent)
{
    setObjectName(QStringLiteral("frmNoticeMgntDemo"));
    SetCaption(QStringLiteral("公告信息维护"));
    tbsBase->Caption = QStringLiteral("公告信息");
    pgBase->setTabText(0, tbsBase->Caption);
    fmNotice = new TfmNoticeMgnt(tbsBase);
    auto* box = new QVBoxLayout(tbsBase);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(fmNotice);
    pnlBar->show();
    // Called last, when the frame already exists and sits in the tab's layout.
    InitTemplateFrames();
}

}  // namespace bank

// The menu opener of "公告信息维护"; the module and its parameter are not used.
TARN_EXPORT void* NoticeMgnt(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    // Empties the caller's error text before the window is made. The window is created without a
    // parent, so the returned pointer is what the caller has to manage it by.
    ToExportText(QString(), errorText, errorSize);
    return new bank::TfrmNoticeMgntDemo();
}
