/*
 * Sets up a dialog whose two buttons end it: Cancel rejects directly, while OK goes through a
 * virtual step that a derived selector overrides to record its choice before accepting.
 */
#include "framework/ui/pickers/kwstockcodeselecter.h"

#include <QPushButton>

TfrmBaseStockSelecter::TfrmBaseStockSelecter(QWidget* parent) : TKwForm(parent)
{
    setupUi();
}

void TfrmBaseStockSelecter::setupUi()
{
    setObjectName(QStringLiteral("frmBaseStockSelecter"));
    resize(428, 332);
    btnOK = new QPushButton(QStringLiteral("确认"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnOK->setGeometry(250, 296, 75, 25);
    btnCancel->setGeometry(336, 296, 75, 25);
    // OkClick is called virtually at click time, so a derived override runs although the
    // connection is made in the base constructor.
    connect(btnOK, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The base form lists nothing: OK closes without a choice and the entry keeps its own.
void TfrmBaseStockSelecter::OkClick()
{
    accept();
}
