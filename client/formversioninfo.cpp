/*
 * Shows the client version recorded in the database and the change notes stored for it. The
 * constructor only builds the widgets; the two queries run from showEvent, the second with the
 * version found by the first. Reopening the form therefore reads both again.
 */
#include "client/formversioninfo.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/query/ovsdb_reg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmVersionInfo::TfrmVersionInfo(QWidget* parent) : TKwForm(parent)
{
    setupUi();
}

void TfrmVersionInfo::setupUi()
{
    setObjectName(QStringLiteral("frmVersionInfo"));
    SetCaption(QStringLiteral("版本信息"));
    auto* outer = new QVBoxLayout(Client());
    lblVersion = new QLabel(Client());
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    mmoContents = new QPlainTextEdit(Client());
    mmoContents->setObjectName(QStringLiteral("mmoContents"));
    mmoContents->setReadOnly(true);
    outer->addWidget(lblVersion);
    outer->addWidget(mmoContents, 1);
    auto* buttons = new QHBoxLayout;
    btnClose = new QPushButton(QStringLiteral("关闭"), Client());
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addStretch();
    buttons->addWidget(btnClose);
    outer->addLayout(buttons);
    SetModalResult(btnClose, mrOk);
    SetClientSize(460, 320);
}

void TfrmVersionInfo::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    LoadNotes();
}

// A missing row and a blank version end alike: the label reads 变更内容(V), the memo stays empty and
// the second query is not run. A version 2.1 gives 变更内容(V2.1).
void TfrmVersionInfo::LoadNotes()
{
    TKWQuery q;
    q.SetSQLText(QStringLiteral("SELECT t.vc_current_version FROM tsysteminfo t"));
    q.Open();
    const QString version = q.IsEmpty() ? QString()
                                        : q.FieldByName(QStringLiteral("vc_current_version")).AsString().trimmed();
    lblVersion->setText(QStringLiteral("变更内容(V") + version + QLatin1Char(')'));
    // Cleared before the early return, so notes of an earlier showing do not stay under a new
    // label, and before appendPlainText, which adds to what is there.
    mmoContents->clear();
    if (version.isEmpty())
        return;
    TKWQuery notes;
    SetBoundSql(notes, QStringLiteral("SELECT t.vc_client_contents FROM tversionupdinfo t WHERE t.vc_version_no=:version"),
                {{QStringLiteral("version"), version}});
    notes.Open();
    // Only the row the query stands on after Open is shown; further rows of the same version are
    // not read.
    if (!notes.IsEmpty())
        mmoContents->appendPlainText(notes.FieldByName(QStringLiteral("vc_client_contents")).AsString());
}
