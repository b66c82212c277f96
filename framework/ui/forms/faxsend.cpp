/*
 * Asks for the details of a fax, remembers them for next time and binds functions of the fax
 * bridge library by name. The caller sets the operator before the first show, because FormShow
 * then loads that operator's earlier numbers along with the server settings. btnOkClick checks the
 * fields, adds a new number to the same list, writes both ini files and accepts; the caller can
 * then read the values through the getters. GetFaxLinkExport works apart from the form and shares
 * no state with it.
 */
#include "framework/ui/forms/faxsend.h"

#include "framework/data/common/inifile.h"
#include "framework/data/common/progdir.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <dlfcn.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace orders {

namespace {

const QLatin1StringView kConfig("config"), kHostIp("hostip"), kHostPort("hostport"), kFaxNo("FaxNo");

// The system's error: its number, ":" and its text.
QString SystemError(int Number, const char* Text)
{
    // Falls back to the system's text for the number when the loader gave none, so 2 without a
    // text becomes "2:" and the text for a missing file.
    return QString::number(Number) + QLatin1Char(':') +
           (Text ? QString::fromLocal8Bit(Text) : QString::fromLocal8Bit(std::strerror(Number)));
}

}  // namespace

// Returns the address of an export, loading the library on first use. The handle is never closed,
// so addresses already handed out stay valid while the program runs. The lock is held for the
// whole call, which keeps two threads from loading at once or mixing up their error texts.
void* GetFaxLinkExport(const char* Name)
{
    // Loaded once a path and kept.
    static std::mutex lock;
    static QHash<QString, void*> modules;
    const QString path = ProgramDir() + QStringLiteral("/libfaxlink.so");
    std::lock_guard guard(lock);
    if (!QFileInfo::exists(path))
        throw EFaxException(path + QStringLiteral("文件不存在！"));
    // A reference into the table, so a successful load is remembered by the assignment below.
    // After a failed load the entry stays null and the next call tries again.
    void*& module = modules[path];
    if (!module) {
        // Clears an error left from earlier, so the text read after a failure belongs to this
        // load. errno is reset for the same reason.
        dlerror();
        errno = 0;
        // RTLD_NOW resolves the library's symbols at once, so an unresolved function fails here
        // with a message and not later in the middle of a call. RTLD_LOCAL keeps its names from
        // serving libraries loaded afterwards.
        module = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            // Saved first, because building the message may itself change errno.
            const int number = errno;
            throw EFaxException(QStringLiteral("加载") + path + QStringLiteral("失败!") + SystemError(number, dlerror()));
        }
    }
    dlerror();
    void* fn = ::dlsym(module, Name);
    if (!fn) {
        const int number = errno;
        throw EFaxException(QStringLiteral("从") + path + QStringLiteral("中加载") + QLatin1String(Name) +
                            QStringLiteral("失败！") + SystemError(number, dlerror()));
    }
    return fn;
}

// Builds the fields and buttons with an empty form; the saved values come in at the first show.
TfrmFaxSend::TfrmFaxSend(QWidget* Owner) : TKwForm(Owner)
{
    setObjectName(QStringLiteral("frmFaxSend"));
    SetCaption(QStringLiteral("传真发送"));
    auto* col = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    col->addLayout(grid);
    const auto edit = [this](const char* Name) {
        auto* e = new TKwEdit(this);
        e->setObjectName(QLatin1String(Name));
        return e;
    };
    cbbFaxNo = new QComboBox(this);
    cbbFaxNo->setObjectName(QStringLiteral("cbbFaxNo"));
    cbbFaxNo->setEditable(true);
    bcdtFaxFile = edit("bcdtFaxFile");
    btnSelectFile = new QPushButton(QStringLiteral("浏览..."), this);
    btnSelectFile->setObjectName(QStringLiteral("btnSelectFile"));
    // Push buttons in a dialog are auto-default unless told otherwise. With this off here and on
    // the cancel button, Enter in a field goes to OK.
    btnSelectFile->setAutoDefault(false);
    bcdtOperatorNo = edit("bcdtOperatorNo");
    bcdtFaxServerIP = edit("bcdtFaxServerIP");
    bcdtFaxServerPort = edit("bcdtFaxServerPort");
    int row = 0;
    const auto line = [&](const char* Caption, QWidget* W, QWidget* Extra = nullptr) {
        grid->addWidget(new QLabel(QString::fromUtf8(Caption), this), row, 0);
        grid->addWidget(W, row, 1);
        if (Extra)
            grid->addWidget(Extra, row, 2);
        ++row;
    };
    line("传真号:", cbbFaxNo);
    line("传真文件", bcdtFaxFile, btnSelectFile);
    line("操作员", bcdtOperatorNo);
    line("传真服务器IP", bcdtFaxServerIP);
    line("端口", bcdtFaxServerPort);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = new QPushButton(QStringLiteral("确定"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    col->addLayout(buttons);
    SetClientSize(420, 220);
    connect(btnOk, &QPushButton::clicked, this, &TfrmFaxSend::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSelectFile, &QPushButton::clicked, this, [this] {
        QFileDialog dialog(this, QStringLiteral("传真文件"));
        dialog.setObjectName(QStringLiteral("dlgFaxFile"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        // Cancelling the file dialog leaves the field as it was.
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            bcdtFaxFile->SetValueText(dialog.selectedFiles().constFirst());
    });
}

QString TfrmFaxSend::FaxClientIni()
{
    return ProgramFile(QStringLiteral("config\\faxclient.ini"));
}

QString TfrmFaxSend::FaxNoIni()
{
    return ProgramFile(QStringLiteral("config\\faxno.ini"));
}

QString TfrmFaxSend::PFaxNo() const
{
    // Trimmed, as in the other getters, so a field holding only blanks counts as empty in the
    // checks of btnOkClick.
    return cbbFaxNo->currentText().trimmed();
}

QString TfrmFaxSend::POperatorNo() const
{
    return bcdtOperatorNo->GetValueText().trimmed();
}

QString TfrmFaxSend::PFaxFile() const
{
    return bcdtFaxFile->GetValueText().trimmed();
}

void TfrmFaxSend::SetOperatorNo(const QString& OperatorNo)
{
    bcdtOperatorNo->SetValueText(OperatorNo);
}

void TfrmFaxSend::SetFaxFile(const QString& File)
{
    bcdtFaxFile->SetValueText(File);
}

void TfrmFaxSend::showEvent(QShowEvent* Event)
{
    // Loads the saved values at the first show only; a later show would otherwise overwrite what
    // the user has typed.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
    TKwForm::showEvent(Event);
}

void TfrmFaxSend::FormShow()
{
    // The default address and port stand in for keys missing from an existing file. Without the
    // file the two fields are left alone.
    if (QFileInfo::exists(FaxClientIni())) {
        const IniFile ini(FaxClientIni());
        bcdtFaxServerIP->SetValueText(ini.readString(kConfig, kHostIp, QStringLiteral("127.0.0.1")));
        bcdtFaxServerPort->SetValueText(ini.readString(kConfig, kHostPort, QStringLiteral("9030")));
    }
    numbers_.clear();
    if (QFileInfo::exists(FaxNoIni())) {
        const IniFile ini(FaxNoIni());
        // Each operator has a section of their own, holding the numbers as one text: "123,
        // 456,,789" gives 123, 456 and 789.
        for (const QString& n : ini.readString(POperatorNo(), kFaxNo).split(QLatin1Char(','), Qt::SkipEmptyParts))
            numbers_ << n.trimmed();
    }
    // Clearing the list also wipes the edit text, so a number entered before the first show is
    // kept here and put back at the end.
    const QString typed = cbbFaxNo->currentText();
    cbbFaxNo->clear();
    // A combo box selects the first item added to an empty list; the blank one keeps an old number
    // from being picked that way.
    cbbFaxNo->addItem(QString());
    cbbFaxNo->addItems(numbers_);
    cbbFaxNo->setEditText(typed);
}

void TfrmFaxSend::btnOkClick()
{
    const struct {
        bool empty;
        const char* text;
        QWidget* focus;
    } checks[] = {{POperatorNo().isEmpty(), "操作员号不能为空!", bcdtOperatorNo},
                  {PFaxNo().isEmpty(), "传真机号不能为空!", cbbFaxNo},
                  {PFaxFile().isEmpty(), "传真文件不能为空!", bcdtFaxFile}};
    // Reports the first empty field and puts the focus there. The dialog stays open and nothing is
    // written.
    for (const auto& c : checks)
        if (c.empty) {
            ShowMessageBox(QString::fromUtf8(c.text), QStringLiteral("提示"));
            c.focus->setFocus();
            return;
        }
    // A number already in the list is not added twice; a new one goes to the end.
    if (!numbers_.contains(PFaxNo()))
        numbers_ << PFaxNo();
    // The operator section is a name of the file, not a path: any text is safe in it.
    QDir().mkpath(QFileInfo(FaxNoIni()).absolutePath());
    IniFile faxNo(FaxNoIni());
    // Joined with the same comma that FormShow splits on, so the two must stay in step.
    faxNo.writeString(POperatorNo(), kFaxNo, numbers_.join(QLatin1Char(',')));
    IniFile client(FaxClientIni());
    client.writeString(kConfig, kHostIp, bcdtFaxServerIP->GetValueText().trimmed());
    client.writeString(kConfig, kHostPort, bcdtFaxServerPort->GetValueText().trimmed());
    // The fax still goes: only remembering it failed, and the operator is told so.
    if (!faxNo.save() || !client.save())
        ShowMessageBox(QStringLiteral("无法写入传真配置文件") + FaxNoIni(), QStringLiteral("提示"));
    accept();
}

}  // namespace orders
