/*
 * Keeps the quick-trade desk's settings in an ini file and runs the dialog that edits them. The
 * Futures flag picks the file, and both the load and the save go through GetQuickEntrustParamFile,
 * so a dialog opened for one desk can't write the other's settings. The dialog fills its controls
 * from the file when it is built and writes them back on OK. EditQuickEntrustParams then reads the
 * file again, so the file is the only path by which edits reach the caller.
 */
#include "orders/quick/quickentrustparam.h"

#include "framework/data/common/inifile.h"
#include "framework/data/common/progdir.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/formparamsetting.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace orders {

namespace {

// Both desks use this section name; only the file tells their settings apart.
const QString kSection = QStringLiteral("RapidEntrust");

}  // namespace

QString GetQuickEntrustParamFile(bool Futures)
{
    return ProgramFile(Futures ? QStringLiteral("config\\futurerapidentrust.ini")
                               : QStringLiteral("config\\rapidentrust.ini"));
}

// Overwrites all four fields. Fallbacks come from a fresh TQuickEntrustParams and not from what
// Params held, so a file without EntrustConfirm gives 2 even if the caller passed 0. The result is
// true in every case, with or without a file.
bool LoadQuickEntrustParams(TQuickEntrustParams& Params, bool Futures)
{
    const IniFile ini(GetQuickEntrustParamFile(Futures));
    const TQuickEntrustParams defaults;
    Params.ClickType = ini.readInteger(kSection, QStringLiteral("ClickType"), defaults.ClickType);
    Params.EntrustConfirm = ini.readInteger(kSection, QStringLiteral("EntrustConfirm"), defaults.EntrustConfirm);
    Params.LogEntrust = ini.readBool(kSection, QStringLiteral("LogEntrust"), defaults.LogEntrust);
    Params.LogDeal = ini.readBool(kSection, QStringLiteral("LogDeal"), defaults.LogDeal);
    return true;
}

bool EditQuickEntrustParams(TQuickEntrustParams& Params, QWidget* Owner, bool Futures)
{
    auto* dialog = new TfrmQuickEntrustParam(Owner, Futures);
    // The dialog deletes itself once closed, so its controls must not be read after exec returns;
    // the saved values are taken from the file instead.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const bool ok = dialog->exec() == QDialog::Accepted;
    if (ok)
        LoadQuickEntrustParams(Params, Futures);
    return ok;
}

TfrmQuickEntrustParam::TfrmQuickEntrustParam(QWidget* owner, bool Futures) : TKwForm(owner), futures_(Futures)
{
    setupUi();
    TQuickEntrustParams p;
    LoadQuickEntrustParams(p, futures_);
    // The stored numbers serve directly as item indexes, here and in btnOkClick.
    rgClickType->SetItemIndex(p.ClickType);
    rgEntrustConfirm->SetItemIndex(p.EntrustConfirm);
    chkLogEntrust->setChecked(p.LogEntrust);
    chkLogDeal->setChecked(p.LogDeal);
}

void TfrmQuickEntrustParam::setupUi()
{
    setObjectName(QStringLiteral("frmQuickEntrustParam"));
    SetCaption(QStringLiteral("参数设置"));
    SetClientSize(231, 263);
    QWidget* c = Client();
    rgClickType = new TRadioGroup(QStringLiteral("委托下达方式"), c);
    rgClickType->setObjectName(QStringLiteral("rgClickType"));
    // Item order is the file format: index 0 is the single click, 1 the double click. Reordering
    // would change the meaning of files already saved.
    rgClickType->SetItems({QStringLiteral("1、“单击”按钮下达"), QStringLiteral("2、“双击”按钮下达")});
    rgClickType->setGeometry(8, 6, 215, 62);
    grp1 = new TGroupBox(QStringLiteral("其他选项"), c);
    grp1->setObjectName(QStringLiteral("grp1"));
    grp1->setGeometry(8, 72, 215, 62);
    chkLogEntrust = new TKwCheckBox(QStringLiteral("流水信息中显示委托的变动信息"), grp1);
    chkLogEntrust->setObjectName(QStringLiteral("chkLogEntrust"));
    chkLogEntrust->setGeometry(8, 18, 200, 18);
    chkLogDeal = new TKwCheckBox(QStringLiteral("流水信息中显示成交的变动信息"), grp1);
    chkLogDeal->setObjectName(QStringLiteral("chkLogDeal"));
    chkLogDeal->setGeometry(8, 38, 200, 18);
    rgEntrustConfirm = new TRadioGroup(QStringLiteral("委托下达二次确认框"), c);
    rgEntrustConfirm->setObjectName(QStringLiteral("rgEntrustConfirm"));
    // Indexes 0, 1 and 2 match the EntrustConfirm values, so a new choice belongs at the end.
    rgEntrustConfirm->SetItems(
        {QStringLiteral("不使用二次确认框"), QStringLiteral("简洁的二次确认框"), QStringLiteral("详细的二次确认框")});
    rgEntrustConfirm->setGeometry(8, 138, 215, 84);
    btnOk = new QPushButton(QStringLiteral("确认"), c);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnOk->setGeometry(62, 230, 75, 25);
    btn2 = new QPushButton(QStringLiteral("取消"), c);
    btn2->setObjectName(QStringLiteral("btn2"));
    btn2->setGeometry(146, 230, 75, 25);
    connect(btnOk, &QPushButton::clicked, this, &TfrmQuickEntrustParam::btnOkClick);
    connect(btn2, &QPushButton::clicked, this, &QDialog::reject);
    // Runs after SetClientSize, since the centring uses the form's final size. Without a primary
    // screen the form isn't moved.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmQuickEntrustParam::btnOkClick()
{
    const QString path = GetQuickEntrustParamFile(futures_);
    // Creates the config folder if it is missing, before the ini is saved into it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    IniFile ini(path);
    ini.writeInteger(kSection, QStringLiteral("ClickType"), rgClickType->ItemIndex());
    ini.writeInteger(kSection, QStringLiteral("EntrustConfirm"), rgEntrustConfirm->ItemIndex());
    ini.writeBool(kSection, QStringLiteral("LogEntrust"), chkLogEntrust->isChecked());
    ini.writeBool(kSection, QStringLiteral("LogDeal"), chkLogDeal->isChecked());
    if (!ini.save()) {
        // The dialog stays open after a failed save, with the choices still in its controls for
        // another try; accept is reached only once the file is written.
        ShowMessageBox(QStringLiteral("写入[") + path + QStringLiteral("]失败！"), QStringLiteral("提示"));
        return;
    }
    accept();
}

}  // namespace orders
