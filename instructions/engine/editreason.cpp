#include "instructions/engine/editreason.h"

#include "framework/ui/forms/frmappmsgbox.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace instructions {

TfrmEditReason::TfrmEditReason(QWidget* Owner) : TBaseDialogFrm(Owner)
{
    setObjectName(QStringLiteral("frmEditReason"));
    SetCaption(QStringLiteral("原因"));
    lblTitleName->setText(QStringLiteral("请输入原因"));
    auto* l = new QVBoxLayout(pnlMainArea);
    lblReason = new QLabel(QStringLiteral("原因:"), pnlMainArea);
    lblReason->setObjectName(QStringLiteral("lblReason"));
    mmoReason = new QPlainTextEdit(pnlMainArea);
    mmoReason->setObjectName(QStringLiteral("mmoReason"));
    l->addWidget(lblReason);
    l->addWidget(mmoReason, 1);
    SetClientSize(360, 220);
}

void TfrmEditReason::SetLabel(const QString& Text)
{
    lblReason->setText(Text);
}

QString TfrmEditReason::Reason() const
{
    return mmoReason->toPlainText().trimmed();
}

void TfrmEditReason::done(int Result)
{
    if (Result == QDialog::Accepted && !optional_ && Reason().isEmpty()) {
        ShowMessageBox(QStringLiteral("请输入原因！"), QStringLiteral("提示"));
        return;
    }
    TBaseDialogFrm::done(Result);
}

}  // namespace instructions
