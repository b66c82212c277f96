/*
 * Lets an operator send faxes and watch the journal of sent ones through a monitor window and two
 * modal dialogs. The monitor passes a filter to the fax client, splits the "|" lines it gets back
 * into fields and merges them by ID into a dataset that the grid shows. The filter is the shared
 * state: the search dialog rewrites it, each refresh uses it, and the send dialog takes its
 * default operator from it. Row actions read the selected row, ask for confirmation, call the
 * client, report the result and refresh. The dataset must be open before a refresh does anything,
 * so showing the monitor opens it first and closing stops the timer before the dataset closes.
 */
#include "fax/formfaxclient.h"

#include "fax/faxclientapi.h"
#include "framework/data/common/syspublic.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "orders/services/entrust/frmentrustconfirm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTableView>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace faxlink {

namespace {

// Uses the machine's clock directly; FaxClientApi::SetToday is not consulted here.
QString Today()
{
    // The zero-padded form that TFaxSearch::SendDate is compared with: the month of March gives
    // "03", not "3".
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// Both kinds come back as QPushButton, so callers connect and lay them out alike. The name goes
// through fromLatin1 and has to stay plain ASCII, unlike the caption.
QPushButton* Button(QWidget* parent, const char* name, const QString& text, bool skinned = false)
{
    QPushButton* b = skinned ? new TKwButton(text, parent) : new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLineEdit* Edit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// Returns an empty text when the dialog is cancelled, which callers take as "change nothing". The
// dialog runs its own event loop, so timers such as the monitor's refresh can still fire while it
// is open.
QString OpenFile(QWidget* parent, const QString& title)
{
    QFileDialog dialog(parent, title);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

// The monitor's columns: field, title, width; the rest of the fields stay hidden.
constexpr uint8_t kS = kwfield::ftString;
// In the order of the journal's list line.
const TDataGridColumn kFields[] = {
    {"OperatorNo", kS, 32, "操作员编号", "", 0, true, 68},
    {"FaxNumber", kS, 32, "传真机号", "", 0, true, 60},
    {"FileName", kS, 256, "文件", "", 0, true, 263},
    {"SendDate", kS, 16, nullptr, "", 0, false},
    {"SendTime", kS, 16, "发送时间", "", 0, true, 62},
    {"BeginTime", kS, 16, nullptr, "", 0, false},
    {"EndTime", kS, 16, nullptr, "", 0, false},
    {"Status", kS, 16, "状态", "", 0, true, 52},
    {"Priority", kS, 16, "优先级", "", 0, true, 54},
    {"FilePathName", kS, 1024, nullptr, "", 0, false},
    {"ID", kS, 32, nullptr, "", 0, false},
};

}  // namespace

// ---- send dialog ----

TfrmFaxSendBox::TfrmFaxSendBox(QWidget* parent) : TKwForm(parent)
{
    // The widgets must exist before connectSignals uses their pointers.
    setupUi();
    connectSignals();
}

void TfrmFaxSendBox::setupUi()
{
    setObjectName(QStringLiteral("frmFaxSendBox"));
    SetCaption(QStringLiteral("传真发送"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetClientSize(275, 152);
    auto* form = new QFormLayout;
    edtOperatorNo = Edit(Client(), "edtOperatorNo");
    edtFaxNo = Edit(Client(), "edtFaxNo");
    edtFaxFile = Edit(Client(), "edtFaxFile");
    btnSelectFile = Button(Client(), "btnSelectFile", QStringLiteral("浏览..."));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(edtFaxFile);
    fileRow->addWidget(btnSelectFile);
    form->addRow(QStringLiteral("操作员号:"), edtOperatorNo);
    form->addRow(QStringLiteral("传真机号:"), edtFaxNo);
    form->addRow(QStringLiteral("传真文件:"), fileRow);
    btnOk = Button(Client(), "btnOk", QStringLiteral("确定"));
    btnCancel = Button(Client(), "btnCancel", QStringLiteral("取消"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* v = new QVBoxLayout(Client());
    v->addLayout(form);
    v->addLayout(buttons);
}

void TfrmFaxSendBox::connectSignals()
{
    connect(btnOk, &QPushButton::clicked, this, &TfrmFaxSendBox::btnOkClick);
    connect(btnSelectFile, &QPushButton::clicked, this, &TfrmFaxSendBox::btnSelectFileClick);
    // Only Cancel closes the dialog directly. OK goes through btnOkClick, because a modal result
    // on it would close the box before the fields are checked.
    SetModalResult(btnCancel, mrCancel);
}

// The text comes back as typed. btnOkClick only checks that something other than blanks is there,
// so the caller trims before sending.
QString TfrmFaxSendBox::PFaxNo() const
{
    return edtFaxNo->text();
}
QString TfrmFaxSendBox::POperatorNo() const
{
    return edtOperatorNo->text();
}
QString TfrmFaxSendBox::PFaxFile() const
{
    return edtFaxFile->text();
}

// Cancelling the file dialog keeps the path already in the edit.
void TfrmFaxSendBox::btnSelectFileClick()
{
    const QString file = OpenFile(this, QStringLiteral("传真文件"));
    if (!file.isEmpty())
        edtFaxFile->setText(file);
}

// Accepts the dialog only when all three fields hold more than blanks; otherwise it stays open
// with the typed texts kept.
void TfrmFaxSendBox::btnOkClick()
{
    struct Required {
        QLineEdit* edit;
        const char* message;
    };
    // Same order as the rows on the form, so the topmost missing field is reported first.
    const Required order[] = {
        {edtOperatorNo, "操作员号不能为空!"}, {edtFaxNo, "传真机号不能为空!"}, {edtFaxFile, "传真文件不能为空!"}};
    // One message per click: with operator "12", a fax number of two spaces and no file, the loop
    // passes the operator, reports the fax number, puts the focus there and never reaches the
    // file.
    for (const Required& r : order) {
        if (r.edit->text().trimmed().isEmpty()) {
            ShowMessageBox(QString::fromUtf8(r.message), QStringLiteral("提示"));
            r.edit->setFocus();
            return;
        }
    }
    done(mrOk);
}

// ---- search dialog ----

TfrmFaxSearchBox::TfrmFaxSearchBox(QWidget* parent) : TKwForm(parent)
{
    setupUi();
    connectSignals();
}

void TfrmFaxSearchBox::setupUi()
{
    setObjectName(QStringLiteral("frmFaxSearchBox"));
    SetCaption(QStringLiteral("高级查询"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetClientSize(251, 263);
    edtOperator = Edit(Client(), "edtOperator");
    edtFaxNo = Edit(Client(), "edtFaxNo");
    edtDocName = Edit(Client(), "edtDocName");
    dtSendDate = new QDateEdit(Client());
    dtSendDate->setObjectName(QStringLiteral("dtSendDate"));
    dtSendDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtSendDate->setCalendarPopup(true);
    dtBeginSendTime = new QTimeEdit(Client());
    dtBeginSendTime->setObjectName(QStringLiteral("dtBeginSendTime"));
    dtBeginSendTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    dtEndSendTime = new QTimeEdit(Client());
    dtEndSendTime->setObjectName(QStringLiteral("dtEndSendTime"));
    dtEndSendTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    cbbStatus = new TKwComboBox(Client());
    cbbStatus->setObjectName(QStringLiteral("cbbStatus"));
    // The leading empty entry stands for "any status", since an empty filter text does not filter.
    // The others are matched for equality with the journal's status, so changing a caption here
    // changes what is searched for.
    cbbStatus->addItems({QString(), QStringLiteral("未发送"), QStringLiteral("待重发"), QStringLiteral("已分发"),
                         QStringLiteral("发送中"), QStringLiteral("已撤消"), QStringLiteral("发送成功"),
                         QStringLiteral("发送失败")});
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    form->addRow(QStringLiteral("操作员编号:"), edtOperator);
    form->addRow(QStringLiteral("传真机编号:"), edtFaxNo);
    form->addRow(QStringLiteral("传真文档名:"), edtDocName);
    form->addRow(QStringLiteral("发送日期:"), dtSendDate);
    form->addRow(QStringLiteral("开始发送时间:"), dtBeginSendTime);
    form->addRow(QStringLiteral("结束发送时间:"), dtEndSendTime);
    form->addRow(QStringLiteral("传真状态:"), cbbStatus);
    btnOK = Button(Client(), "btnOK", QStringLiteral("确定"));
    btnCancel = Button(Client(), "btnCancel", QStringLiteral("取消"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* v = new QVBoxLayout(Client());
    v->addLayout(form);
    v->addLayout(buttons);
}

void TfrmFaxSearchBox::connectSignals()
{
    // No field is required, because an empty text just does not filter, so OK can close the dialog
    // without a check.
    SetModalResult(btnOK, mrOk);
    SetModalResult(btnCancel, mrCancel);
}

void TfrmFaxSearchBox::showEvent(QShowEvent* event)
{
    // Every showing starts at today, the whole day; edits and status keep their last values.
    const QDate today = QDate::currentDate();
    // The monitor reuses one instance of this dialog, so without this reset the date and times of
    // the previous search would come back. A search for another day has to have its date picked
    // again on each showing.
    dtSendDate->setDate(today);
    dtBeginSendTime->setTime(QTime(0, 0, 0));
    // The end time is inclusive ("not after it"), so this last second completes the day.
    dtEndSendTime->setTime(QTime(23, 59, 59));
    TKwForm::showEvent(event);
}

QString TfrmFaxSearchBox::PFaxNo() const
{
    return edtFaxNo->text();
}
QString TfrmFaxSearchBox::POperatorNo() const
{
    return edtOperator->text();
}
QString TfrmFaxSearchBox::PFaxFile() const
{
    return edtDocName->text();
}
// A date edit holds a date at all times, so a search accepted here is limited to a single day; it
// cannot leave the date open.
QString TfrmFaxSearchBox::PSendDate() const
{
    return dtSendDate->date().toString(QStringLiteral("yyyy-MM-dd"));
}
// Fixed-width 24-hour text as TFaxSearch expects it: five past nine in the morning gives
// "09:05:00".
QString TfrmFaxSearchBox::PBeginSendTime() const
{
    return dtBeginSendTime->time().toString(QStringLiteral("HH:mm:ss"));
}
QString TfrmFaxSearchBox::PEndSendTime() const
{
    return dtEndSendTime->time().toString(QStringLiteral("HH:mm:ss"));
}

QString TfrmFaxSearchBox::PStatus() const
{
    return cbbStatus->GetValue();
}

// ---- monitor ----

TfrmFaxClient::TfrmFaxClient(QWidget* owner, FaxClientApi* client) : TfrmBaseDock(owner), client_(client)
{
    // The order matters: connectSignals needs the widgets, and FormCreate sets the filter and
    // search dialog that the handlers use. No list is fetched yet; that waits for showEvent.
    setupUi();
    connectSignals();
    FormCreate();
}

// The client is borrowed, not freed here. DestroyFaxClient deletes the monitors before it lets go
// of the client, so the pointer stays valid for the window's life.
TfrmFaxClient::~TfrmFaxClient() = default;

void TfrmFaxClient::setupUi()
{
    setObjectName(QStringLiteral("frmFaxClient"));
    SetCaption(QStringLiteral("传真机窗体"));
    SetBorderStyle(TFormBorderStyle::bsNone);
    SetBorderIcons(0);
    SetClientSize(981, 662);

    pnlTop = new QWidget(Client());
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFixedHeight(37);
    btnSearch = Button(pnlTop, "btnSearch", QStringLiteral("查询"));
    btnHighSearch = Button(pnlTop, "btnHighSearch", QStringLiteral("高级查询"));
    btnSendFax = Button(pnlTop, "btnSendFax", QStringLiteral("发送传真"), true);
    btnRefresh = Button(pnlTop, "btnRefresh", QStringLiteral("刷新"), true);
    btnReSend = Button(pnlTop, "btnReSend", QStringLiteral("重发"), true);
    btnRevoke = Button(pnlTop, "btnRevoke", QStringLiteral("撤消"), true);
    btnDeleteTask = Button(pnlTop, "btnDeleteTask", QStringLiteral("删除任务"), true);
    btnSendFirst = Button(pnlTop, "btnSendFirst", QStringLiteral("优先发送"), true);
    auto* top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(4, 4, 4, 4);
    top->addStretch();  // anchored to the right edge
    for (QPushButton* b :
         {btnSearch, btnHighSearch, btnSendFax, btnRefresh, btnReSend, btnRevoke, btnDeleteTask, btnSendFirst})
        top->addWidget(b);

    pnlClient = new QWidget(Client());
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    kwqryFaxInfo = new TKWQuery(this);
    kwqryFaxInfo->setObjectName(QStringLiteral("kwqryFaxInfo"));
    // Fields and grid columns come from the same table, which lets RefreshList find each field by
    // name. Hidden ones are defined too, since ID is the merge key and FilePathName is what the
    // row actions send on. The definitions must be in place before showEvent calls CreateDataSet.
    for (const TDataGridColumn& f : kFields)
        kwqryFaxInfo->AddFieldDef(QString::fromLatin1(f.field), f.type, f.size);
    model_ = new TDataGridModel(kwqryFaxInfo, this);
    dbgrdhFaxInfo = MakeDataGrid(pnlClient, QStringLiteral("dbgrdhFaxInfo"), {.model = model_});
    InstallColumns(dbgrdhFaxInfo, model_, kFields);
    auto* clientLayout = new QVBoxLayout(pnlClient);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->addWidget(dbgrdhFaxInfo);

    auto* v = new QVBoxLayout(Client());
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(pnlTop);
    v->addWidget(pnlClient, 1);

    tmrRefreshFaxStatus = new QTimer(this);
    tmrRefreshFaxStatus->setObjectName(QStringLiteral("tmrRefreshFaxStatus"));
    // In milliseconds, so one refresh every 15 seconds. The timer is only started in showEvent,
    // once there is a dataset to fill.
    tmrRefreshFaxStatus->setInterval(15000);
}

void TfrmFaxClient::connectSignals()
{
    // The timer and both buttons run the same refresh with the current filter; the plain search
    // button reads no input of its own.
    connect(tmrRefreshFaxStatus, &QTimer::timeout, this, &TfrmFaxClient::RefreshList);
    connect(btnRefresh, &QPushButton::clicked, this, &TfrmFaxClient::RefreshList);
    connect(btnSearch, &QPushButton::clicked, this, &TfrmFaxClient::RefreshList);
    connect(btnHighSearch, &QPushButton::clicked, this, &TfrmFaxClient::btnHighSearchClick);
    connect(btnSendFax, &QPushButton::clicked, this, &TfrmFaxClient::btnSendFaxClick);
    connect(btnReSend, &QPushButton::clicked, this, &TfrmFaxClient::btnReSendClick);
    connect(btnRevoke, &QPushButton::clicked, this, &TfrmFaxClient::btnRevokeClick);
    connect(btnDeleteTask, &QPushButton::clicked, this, &TfrmFaxClient::btnDeleteTaskClick);
    connect(btnSendFirst, &QPushButton::clicked, this, &TfrmFaxClient::btnSendFirstClick);
    connect(dbgrdhFaxInfo, &QTableView::doubleClicked, this, &TfrmFaxClient::dbgrdhFaxInfoDblClick);
}

// Starts with everything sent today. The date is taken once here and then stays until
// btnHighSearchClick replaces it.
void TfrmFaxClient::FormCreate()
{
    filter_ = TFaxSearch();
    filter_.SendDate = Today();
    filter_.BeginSendTime = QStringLiteral("00:00:00");
    filter_.EndSendTime = QStringLiteral("23:59:59");
    // Kept for the monitor's whole life, so the texts and status of the last search are still
    // there when it opens again.
    searchBox_ = new TfrmFaxSearchBox(this);
    // Held as a replaceable function so that the revoke flow can get its file without this dialog;
    // btnRevokeClick also copes with an empty one.
    ChooseRevokeFile = [this] { return OpenFile(this, QStringLiteral("选择撤消传真文件")); };
}

void TfrmFaxClient::showEvent(QShowEvent* event)
{
    TfrmBaseDock::showEvent(event);
    // A spontaneous event comes from the window system, for example on restoring a minimised
    // window; the dataset and timer are already running then.
    if (event->spontaneous())
        return;
    // After a close the dataset is inactive and is created anew; after a mere hide it is still
    // open and keeps its rows.
    if (!kwqryFaxInfo->Active())
        kwqryFaxInfo->CreateDataSet();
    // The first tick comes a full interval later, so the list is filled at once below. RefreshList
    // returns early on a closed dataset, hence its place after CreateDataSet.
    tmrRefreshFaxStatus->start();
    RefreshList();
}

void TfrmFaxClient::closeEvent(QCloseEvent* event)
{
    // Stopped first, so that no tick refreshes a monitor whose dataset is closed.
    tmrRefreshFaxStatus->stop();
    kwqryFaxInfo->Close();
    TfrmBaseDock::closeEvent(event);
}

// Asks the client for the journal lines that match the filter and merges them into the dataset,
// then puts the selection and scroll position back. With rows A and B present, an answer of B and
// C updates B and appends C, leaving three rows. The filter thus decides which rows are fetched,
// not which earlier ones disappear.
void TfrmFaxClient::RefreshList()
{
    if (!kwqryFaxInfo->Active())
        return;
    kwqryFaxInfo->BeginUpdate();
    // Position is remembered by number, not by ID. This works because the merge updates rows in
    // place and adds new ones without removing any.
    const int scroll = dbgrdhFaxInfo->verticalScrollBar()->value();
    const int current = dbgrdhFaxInfo->currentIndex().row();
    QStringList lines;
    client_->SearchFaxes(&lines, filter_);
    // Rows are merged by ID and never removed.
    for (const QString& line : lines) {
        // Items count from 0, so 10 is the eleventh and last field of a line, the ID.
        const QString id = GetSeparatedItem(line, 10, QLatin1Char('|'));
        if (kwqryFaxInfo->Locate(QStringLiteral("ID"), id))
            kwqryFaxInfo->Edit();
        else
            kwqryFaxInfo->Append();
        // The index serves as both column and item position, so kFields must keep the order of the
        // journal's line. Swapping two entries there would put values into the wrong fields
        // without an error.
        for (int i = 0; i < int(std::size(kFields)); ++i)
            kwqryFaxInfo->FieldByName(QString::fromLatin1(kFields[i].field))
                .SetValue(GetSeparatedItem(line, i, QLatin1Char('|')));
        kwqryFaxInfo->Post();
    }
    kwqryFaxInfo->EndUpdate();
    // The row is -1 when nothing was selected, and then nothing gets selected here either.
    if (current >= 0 && current < model_->rowCount())
        dbgrdhFaxInfo->setCurrentIndex(model_->index(current, 0));
    // Set last, because making a row current can scroll the view to it.
    dbgrdhFaxInfo->verticalScrollBar()->setValue(scroll);
}

// Cancelling leaves the filter as it was, but the list is refreshed in either case.
void TfrmFaxClient::btnHighSearchClick()
{
    if (searchBox_->exec() == mrOk) {
        filter_.FaxNumber = searchBox_->PFaxNo();
        filter_.FileName = searchBox_->PFaxFile();
        filter_.OperatorNo = searchBox_->POperatorNo();
        filter_.SendDate = searchBox_->PSendDate();
        filter_.BeginSendTime = searchBox_->PBeginSendTime();
        filter_.EndSendTime = searchBox_->PEndSendTime();
        filter_.Status = searchBox_->PStatus();
        filter_.Reserved3 = 0;
        // The dialog has no inputs for these, so they are cleared to keep them from narrowing the
        // search.
        filter_.Reserved1.clear();
        filter_.Reserved2.clear();
        filter_.Priority.clear();
    }
    RefreshList();
}

void TfrmFaxClient::btnSendFaxClick()
{
    // A new box for each fax, so number and file start empty. The operator is preset from the
    // filter and is blank until a search has named one.
    TfrmFaxSendBox box(this);
    box.edtOperatorNo->setText(filter_.OperatorNo);
    if (box.exec() == mrOk) {
        TFaxOutParam out;
        // Trimmed here because the box hands out raw text. The operator comes last in Send, after
        // the result parameter.
        if (client_->Send(box.PFaxNo().trimmed(), box.PFaxFile().trimmed(), &out, box.POperatorNo().trimmed()))
            ShowMessageBox(QStringLiteral("传真发送成功!"), QStringLiteral("提示"));
        else
            ShowMessageBox(QStringLiteral("传真发送失败:") + out.Message, QStringLiteral("提示"));
        RefreshList();
    }
}

// Points the dataset at the grid's selected row and copies what the client calls need. With no
// rows it tells the user, returns false and leaves the outputs untouched. The path is the hidden
// FilePathName, not the file name shown in the grid.
bool TfrmFaxClient::CurrentRow(QString* operatorNo, QString* faxNumber, QString* path)
{
    if (!kwqryFaxInfo->Active() || kwqryFaxInfo->IsEmpty()) {
        ShowMessageBox(QStringLiteral("请选择一条记录!"), QStringLiteral("提示"));
        return false;
    }
    // Without a selection the row is -1, which becomes 0: the first record is used.
    const int row = std::max(0, dbgrdhFaxInfo->currentIndex().row());
    // Record numbers start at 1, so grid row 0 is record 1. The move is needed because a refresh
    // leaves the dataset on the last record it merged, whatever the grid has selected.
    kwqryFaxInfo->SetRecNo(row + 1);
    *operatorNo = kwqryFaxInfo->FieldByName(QStringLiteral("OperatorNo")).AsString();
    *faxNumber = kwqryFaxInfo->FieldByName(QStringLiteral("FaxNumber")).AsString();
    *path = kwqryFaxInfo->FieldByName(QStringLiteral("FilePathName")).AsString();
    return true;
}

// Common course of resend, delete and raise priority: read the row, confirm, run, report, refresh.
// The callback takes fax, path, operator, while CurrentRow fills operator, fax, path; all are
// QString, so the compiler would not notice a swap.
void TfrmFaxClient::RowAction(const QString& caption,
                              const std::function<bool(const QString&, const QString&, const QString&, QString*)>& run,
                              const QString& success, const QString& failurePrefix)
{
    QString op, fax, path;
    if (!CurrentRow(&op, &fax, &path))
        return;
    const QString lines = QStringLiteral("操作员编号：") + op + QLatin1Char('\r') + QStringLiteral("传真机编号：") + fax +
                          QLatin1Char('\r') + QStringLiteral("传真 文 件：") + path;
    // Declining ends the action with no message and no refresh. The values were copied beforehand,
    // so a refresh that moves the dataset in the meantime cannot change which fax is acted on.
    if (!orders::ShowEntrustConfirm(lines, 1, QString(), false, caption))
        return;
    QString message;
    if (run(fax, path, op, &message))
        ShowMessageBox(success, QStringLiteral("提示"));
    else
        ShowMessageBox(failurePrefix + message, QStringLiteral("提示"));
    // Runs after a failure as well, so the grid shows the journal's current state either way.
    RefreshList();
}

// A resend is an ordinary Send with the row's stored path, fax number and operator.
void TfrmFaxClient::btnReSendClick()
{
    RowAction(
        QStringLiteral("重发传真确认"),
        [this](const QString& fax, const QString& path, const QString& op, QString* message) {
            TFaxOutParam out;
            const bool ok = client_->Send(fax, path, &out, op);
            *message = out.Message;
            return ok;
        },
        QStringLiteral("传真重发成功!"), QStringLiteral("传真重发失败:"));
}

// Passes the row's file and number on to find the server's task. The refresh that follows does not
// take the row out of the grid.
void TfrmFaxClient::btnDeleteTaskClick()
{
    RowAction(
        QStringLiteral("删除传真任务确认"),
        [this](const QString& fax, const QString& path, const QString& op, QString* message) {
            TFaxOutParam out;
            const bool ok = client_->DeleteFaxTask(fax, path, &out, op);
            *message = out.Message;
            // The result lives only inside the callback, so its message is copied out first for
            // RowAction to append to the failure text.
            return ok;
        },
        QStringLiteral("删除任务成功!"), QStringLiteral("删除任务失败:"));
}

void TfrmFaxClient::btnSendFirstClick()
{
    RowAction(
        QStringLiteral("增加任务优先级确认"),
        [this](const QString& fax, const QString& path, const QString& op, QString* message) {
            TFaxOutParam out;
            const bool ok = client_->RaisePriority(fax, path, &out, op);
            *message = out.Message;
            return ok;
        },
        QStringLiteral("优先发送成功!"), QStringLiteral("优先发送失败:"));
}

// Kept apart from RowAction because a revocation needs a second file, chosen by the user between
// reading the row and confirming.
void TfrmFaxClient::btnRevokeClick()
{
    QString op, fax, path;
    if (!CurrentRow(&op, &fax, &path))
        return;
    // A missing chooser and a cancelled dialog both give an empty text, and the revocation ends
    // quietly.
    const QString revokeFile = ChooseRevokeFile ? ChooseRevokeFile() : QString();
    if (revokeFile.isEmpty())
        return;
    const QString lines = QStringLiteral("操作员 编 号：") + op + QLatin1Char('\r') + QStringLiteral("传真机 编 号：") +
                          fax + QLatin1Char('\r') + QStringLiteral("原传真 文 件：") + path + QLatin1Char('\r') +
                          QStringLiteral("撤消传真文件：") + revokeFile;
    if (!orders::ShowEntrustConfirm(lines, 1, QString(), false, QStringLiteral("撤消传真确认")))
        return;
    TFaxOutParam out;
    // The chosen revocation file is what goes to the client; the row's own path appears only in
    // the confirmation text.
    if (client_->Revoke(fax, revokeFile, &out, op))
        ShowMessageBox(QStringLiteral("撤消发送成功!"), QStringLiteral("提示"));
    else
        ShowMessageBox(QStringLiteral("撤消发送失败:") + out.Message, QStringLiteral("提示"));
    RefreshList();
}

void TfrmFaxClient::dbgrdhFaxInfoDblClick()
{
    if (!kwqryFaxInfo->Active() || kwqryFaxInfo->IsEmpty())
        ShowMessageBox(QStringLiteral("请选择一条记录!"), QStringLiteral("提示"));
}

}  // namespace faxlink
